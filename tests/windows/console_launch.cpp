// Starts a program the way the command prompt starts a GUI-subsystem program, for the console
// test under wine: the child gets no console of its own and none of our standard streams, so it
// prints into our console only if it attaches to it itself. Unlike the prompt, this waits and
// ends with the child's exit status (as "start /wait" would).
// usage: console-launch PROGRAM [ARGUMENTS...]   (the rest of the command line is passed on as is)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

int wmain() {
    // Our own command line without our own name.
    wchar_t* rest = GetCommandLineW();
    bool quoted = false;
    while (*rest && (quoted || (*rest != L' ' && *rest != L'\t'))) {
        if (*rest == L'"') quoted = !quoted;
        ++rest;
    }
    while (*rest == L' ' || *rest == L'\t') ++rest;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, rest, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "console-launch: CreateProcessW failed (%lu)\n", GetLastError());
        return 99;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 99;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
