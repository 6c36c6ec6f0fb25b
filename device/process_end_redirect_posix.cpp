// A library's calls of exit, _exit, _Exit and quick_exit go through its own slots of the global
// offset table, which the loader filled in when it loaded it (the binding loads with every symbol
// bound at once). Those slots are pointed at the functions here; a slot in the part that the
// loader made read-only once it had relocated it (RELRO) is made writable for the moment it takes.

#include "device/process_end_stop.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zembra::device::guard_detail {

namespace {

// Back to the start of the call, as the fault handler jumps; the signal mask is the call's own,
// which the fault handling puts back.
[[noreturn]] void jumpOut(GuardedCall& call) {
    pthread_sigmask(SIG_BLOCK, nullptr, &call.fault.mask);
    siglongjmp(call.jump, 1);
}

[[noreturn]] void stoppedExit(int status) {
    if (GuardedCall* call = recordProcessEnd(ProcessEnd::exit, status))
        jumpOut(*call);
    std::exit(status);
}

[[noreturn]] void stoppedUnderscoreExit(int status) {
    if (GuardedCall* call = recordProcessEnd(ProcessEnd::underscoreExit, status))
        jumpOut(*call);
    ::_exit(status);
}

[[noreturn]] void stoppedCapitalExit(int status) {
    if (GuardedCall* call = recordProcessEnd(ProcessEnd::capitalExit, status))
        jumpOut(*call);
    std::_Exit(status);
}

[[noreturn]] void stoppedQuickExit(int status) {
    if (GuardedCall* call = recordProcessEnd(ProcessEnd::quickExit, status))
        jumpOut(*call);
    std::quick_exit(status);
}

struct Redirection {
    const char* symbol;
    void (*replacement)(int);
};

const Redirection redirections[] = {
    {"exit", stoppedExit},
    {"_exit", stoppedUnderscoreExit},
    {"_Exit", stoppedCapitalExit},
    {"quick_exit", stoppedQuickExit},
};

#if defined(__x86_64__)
constexpr unsigned jumpSlot = R_X86_64_JUMP_SLOT, globalData = R_X86_64_GLOB_DAT;
#elif defined(__i386__)
constexpr unsigned jumpSlot = R_386_JMP_SLOT, globalData = R_386_GLOB_DAT;
#elif defined(__aarch64__)
constexpr unsigned jumpSlot = R_AARCH64_JUMP_SLOT, globalData = R_AARCH64_GLOB_DAT;
#else
#define ZEMBRA_NO_SLOT_REDIRECTION // slots of unknown kinds: nothing is redirected
#endif

#ifndef ZEMBRA_NO_SLOT_REDIRECTION

// A relocation's type and symbol, packed into its info word as the native ELF class packs them.
template <typename Info> unsigned relocationType(Info info) {
    return sizeof(Info) == 8 ? ELF64_R_TYPE(info) : ELF32_R_TYPE(info);
}
template <typename Info> std::size_t relocationSymbol(Info info) {
    return sizeof(Info) == 8 ? ELF64_R_SYM(info) : ELF32_R_SYM(info);
}

// The pages that the loader made read-only once it had relocated them, as it rounds them: from
// the page where the part begins to the last page it fills whole.
struct ReadOnlyAfterRelocation {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

struct RelroSearch {
    const link_map* library;
    ReadOnlyAfterRelocation pages;
};

int findRelro(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<RelroSearch*>(data);
    if (info->dlpi_addr != search.library->l_addr || !info->dlpi_name ||
        std::strcmp(info->dlpi_name, search.library->l_name) != 0)
        return 0;
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_GNU_RELRO)
            continue;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        search.pages.start = start & ~(page - 1);
        search.pages.end = (start + header.p_memsz) & ~(page - 1);
    }
    return 1;
}

void writeSlot(std::uintptr_t address, void (*replacement)(int),
               const ReadOnlyAfterRelocation& readOnly) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = address & ~(page - 1);
    const bool protectedPage = start >= readOnly.start && start < readOnly.end;
    void* const pageAddress = reinterpret_cast<void*>(start);
    if (protectedPage && mprotect(pageAddress, page, PROT_READ | PROT_WRITE) != 0)
        return;
    std::memcpy(reinterpret_cast<void*>(address), &replacement, sizeof replacement);
    if (protectedPage)
        mprotect(pageAddress, page, PROT_READ);
}

// What the library's dynamic section says of its symbols and relocations. The loader may have
// made its addresses absolute in place, or left them relative to the library's base.
struct DynamicTables {
    const ElfW(Sym) * symbols = nullptr;
    const char* names = nullptr;
    std::uintptr_t tables[2] = {}; // the relocations of the procedure linkage table, and the rest
    std::size_t sizes[2] = {};
    bool withAddends[2] = {};
};

DynamicTables dynamicTables(const link_map& library) {
    const std::uintptr_t base = library.l_addr;
    const auto at = [base](ElfW(Addr) address) {
        return address < base ? base + address : static_cast<std::uintptr_t>(address);
    };
    DynamicTables found;
    for (const ElfW(Dyn)* entry = library.l_ld; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_SYMTAB:
            found.symbols = reinterpret_cast<const ElfW(Sym)*>(at(entry->d_un.d_ptr));
            break;
        case DT_STRTAB:
            found.names = reinterpret_cast<const char*>(at(entry->d_un.d_ptr));
            break;
        case DT_JMPREL:
            found.tables[0] = at(entry->d_un.d_ptr);
            break;
        case DT_PLTRELSZ:
            found.sizes[0] = entry->d_un.d_val;
            break;
        case DT_PLTREL:
            found.withAddends[0] = entry->d_un.d_val == DT_RELA;
            break;
        case DT_RELA:
            found.tables[1] = at(entry->d_un.d_ptr);
            found.withAddends[1] = true;
            break;
        case DT_RELASZ:
            found.sizes[1] = entry->d_un.d_val;
            break;
        case DT_REL:
            found.tables[1] = at(entry->d_un.d_ptr);
            found.withAddends[1] = false;
            break;
        case DT_RELSZ:
            found.sizes[1] = entry->d_un.d_val;
            break;
        default:
            break;
        }
    }
    return found;
}

// Redirects each slot of a redirected function that one table of relocations fills, of Rel or
// Rela entries; only the functions the library takes from elsewhere, not any it defines itself.
template <typename Relocation>
void redirectSlots(const link_map& library, const DynamicTables& tables, std::uintptr_t table,
                   std::size_t size, const ReadOnlyAfterRelocation& readOnly) {
    const auto* relocations = reinterpret_cast<const Relocation*>(table);
    for (std::size_t i = 0; i < size / sizeof(Relocation); ++i) {
        const Relocation& relocation = relocations[i];
        const unsigned type = relocationType(relocation.r_info);
        if (type != jumpSlot && type != globalData)
            continue;
        const ElfW(Sym)& symbol = tables.symbols[relocationSymbol(relocation.r_info)];
        if (symbol.st_shndx != SHN_UNDEF)
            continue;
        const char* name = tables.names + symbol.st_name;
        for (const Redirection& redirection : redirections)
            if (std::strcmp(name, redirection.symbol) == 0)
                writeSlot(library.l_addr + relocation.r_offset, redirection.replacement, readOnly);
    }
}

#endif

} // namespace

void stopProcessEndsIn(void* libraryHandle) {
#ifndef ZEMBRA_NO_SLOT_REDIRECTION
    link_map* library = nullptr;
    if (!libraryHandle || dlinfo(libraryHandle, RTLD_DI_LINKMAP, &library) != 0 || !library)
        return;
    const DynamicTables tables = dynamicTables(*library);
    if (!tables.symbols || !tables.names)
        return;
    RelroSearch search{library, {}};
    dl_iterate_phdr(findRelro, &search);
    for (int i = 0; i < 2; ++i) {
        if (!tables.tables[i])
            continue;
        if (tables.withAddends[i])
            redirectSlots<ElfW(Rela)>(*library, tables, tables.tables[i], tables.sizes[i],
                                      search.pages);
        else
            redirectSlots<ElfW(Rel)>(*library, tables, tables.tables[i], tables.sizes[i],
                                     search.pages);
    }
#else
    static_cast<void>(libraryHandle);
#endif
}

} // namespace zembra::device::guard_detail
