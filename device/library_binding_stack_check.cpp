// The thunk through which every call of the programmer library is made on 32-bit Windows (see
// calling_convention.h). It keeps the stack pointer of before the call in esi, which the callee
// must preserve under either convention, so it can tell how much of the arguments the callee
// removed and put the stack right afterwards.

#include "device/calling_convention.h"

#ifdef ZEMBRA_CHECKS_STACK

// std::int32_t zembraCallChecked(const void* function, const std::uint32_t* arguments,
//                                std::int32_t count, std::int32_t* bytesLeft), __cdecl.
asm(R"(
    .text
    .p2align 4
    .globl _zembraCallChecked
_zembraCallChecked:
    .cfi_startproc
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movl %esp, %ebp
    .cfi_def_cfa_register %ebp
    pushl %esi
    .cfi_offset %esi, -12
    movl %esp, %esi
    movl 16(%ebp), %ecx
    movl 12(%ebp), %edx
1:
    testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%edx,%ecx,4)
    jmp 1b
2:
    call *8(%ebp)
    movl %esi, %ecx
    subl %esp, %ecx
    movl %esi, %esp
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    popl %esi
    popl %ebp
    ret
    .cfi_endproc
)");

#endif
