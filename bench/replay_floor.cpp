// bench_replay_floor LIBRARY FILE: the least a replay can do, the floor zembra_replay is measured
// against. It reads the calls of a trace (the name and the integers before " -> ", after the
// process, number and start a tracer's line begins with; the tracer's " ..." line written before
// a call is forwarded is passed over, its call's end follows), opens the
// library with dlopen, takes the thirteen entry points with dlsym, and makes each call in turn,
// printing the line the replay prints: the call, its result, what AGet and AGetProgList stored and
// the call's time in whole microseconds. Nothing is checked, guarded or received apart: the input
// is taken to be sound, and the library's answers are printed as they were left.

#include "device/calling_convention.h"
#include "device/entry_points.h"

#include <dlfcn.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Call {
    int entryPoint; // the index in zembra::entryPointNames
    int argumentCount;
    std::int32_t arguments[3];
};

std::vector<Call> readCalls(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::perror(path);
        std::exit(2);
    }
    std::vector<Call> calls;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        const std::size_t length = std::strcspn(line, "\r\n");
        if (length >= 4 && std::strncmp(line + length - 4, " ...", 4) == 0)
            continue;
        char* word = std::strtok(line, " \r\n");
        if (!word || word[0] == '#')
            continue;
        if (word[0] == '@') {
            std::strtok(nullptr, " \r\n"); // the number
            std::strtok(nullptr, " \r\n"); // the start
            word = std::strtok(nullptr, " \r\n");
        }
        Call call{-1, 0, {}};
        for (int i = 0; i < zembra::device::entryPointCount; ++i)
            if (std::strcmp(word, zembra::device::entryPointNames[i]) == 0)
                call.entryPoint = i;
        if (call.entryPoint < 0) {
            std::fprintf(stderr, "%s: not an entry point: %s\n", path, word);
            std::exit(2);
        }
        while ((word = std::strtok(nullptr, " \r\n")) && std::strcmp(word, "->") != 0 &&
               call.argumentCount < 3)
            call.arguments[call.argumentCount++] = std::int32_t(std::strtol(word, nullptr, 10));
        calls.push_back(call);
    }
    std::fclose(file);
    return calls;
}

using Integers0 = std::int32_t(ZEMBRA_CALL*)();
using Integers1 = std::int32_t(ZEMBRA_CALL*)(std::int32_t);
using Integers2 = std::int32_t(ZEMBRA_CALL*)(std::int32_t, std::int32_t);
using Integers3 = std::int32_t(ZEMBRA_CALL*)(std::int32_t, std::int32_t, std::int32_t);
using Value = std::int32_t(ZEMBRA_CALL*)(std::int32_t*);
using List = std::int32_t(ZEMBRA_CALL*)(std::uint32_t*, std::int32_t, std::int32_t*);

// A marker no answer of the simulator's holds.
constexpr std::int32_t notStored = std::int32_t(0x8BADF00D);

template <typename Function> Function as(void* symbol) {
    return reinterpret_cast<Function>(symbol);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_replay_floor LIBRARY FILE\n");
        return 2;
    }
    const std::vector<Call> calls = readCalls(argv[2]);
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    void* entryPoints[zembra::device::entryPointCount];
    for (int i = 0; i < zembra::device::entryPointCount; ++i)
        if (!(entryPoints[i] = dlsym(library, zembra::device::entryPointNames[i]))) {
            std::fprintf(stderr, "%s lacks %s\n", argv[1], zembra::device::entryPointNames[i]);
            return 2;
        }

    const int aGet = zembra::device::entryPointCount - 2;
    const int aGetProgList = zembra::device::entryPointCount - 1;
    std::vector<std::uint32_t> list;
    for (const Call& call : calls) {
        void* entryPoint = entryPoints[call.entryPoint];
        const std::int32_t* a = call.arguments;
        // What is still the marker afterwards was not stored, and is shown as "none".
        std::int32_t value = notStored;
        std::int32_t count = notStored;
        const auto start = std::chrono::steady_clock::now();
        std::int32_t result = 0;
        if (call.entryPoint == aGet) {
            result = as<Value>(entryPoint)(&value);
        } else if (call.entryPoint == aGetProgList) {
            list.assign(std::size_t(a[0]) + 1, 0);
            result = as<List>(entryPoint)(list.data(), a[0], &count);
        } else {
            switch (call.argumentCount) {
            case 0:
                result = as<Integers0>(entryPoint)();
                break;
            case 1:
                result = as<Integers1>(entryPoint)(a[0]);
                break;
            case 2:
                result = as<Integers2>(entryPoint)(a[0], a[1]);
                break;
            default:
                result = as<Integers3>(entryPoint)(a[0], a[1], a[2]);
                break;
            }
        }
        const long long microseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count();

        std::fputs(zembra::device::entryPointNames[call.entryPoint], stdout);
        for (int i = 0; i < call.argumentCount; ++i)
            std::printf(" %" PRId32, a[i]);
        std::printf(" -> %" PRId32, result);
        if (call.entryPoint == aGet)
            value == notStored ? std::fputs(" value none", stdout)
                               : std::printf(" value %" PRId32, value);
        if (call.entryPoint == aGetProgList) {
            count == notStored ? std::fputs(" count none", stdout)
                               : std::printf(" count %" PRId32, count);
            if (count > 0)
                std::fputs(" entries", stdout);
            for (std::int32_t i = 0; i < count && i < a[0]; ++i)
                std::printf(" %06" PRIX32, list[std::size_t(i)]);
        }
        std::printf(" %lldus\n", microseconds);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
