// Runs a program in the console it shares, as cmd.exe does, and says what the console's output
// mode was before, while and after it ran, and how the program ended:
//   console_probe PROGRAM [ARGUMENT]...
// A Ctrl+C reaches the program and leaves the probe running, so that it can tell whether the
// program gave the console its mode back.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

BOOL WINAPI KeepRunning(DWORD /*event*/) {
    return TRUE;
}

unsigned long OutputMode() {
    DWORD mode = 0;
    GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
    return mode;
}

// The command line after the probe's own name, as the system hands it over.
std::wstring ProgramLine() {
    const std::wstring line = GetCommandLineW();
    std::size_t end = line.starts_with(L'"') ? line.find(L'"', 1) + 1 : line.find(L' ');
    end = line.find_first_not_of(L' ', end);
    return end == std::wstring::npos ? std::wstring() : line.substr(end);
}

}  // namespace

int main() {
    SetConsoleCtrlHandler(KeepRunning, TRUE);
    std::wstring program = ProgramLine();
    const unsigned long before = OutputMode();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, program.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process) == 0) {
        std::printf("cannot start: %ls\n", program.c_str());
        return 1;
    }
    // Every mode the console had while the program ran, as often as it is looked at.
    std::vector<unsigned long> during;
    do {
        if (const unsigned long mode = OutputMode();
            std::ranges::find(during, mode) == during.end()) {
            during.push_back(mode);
        }
    } while (WaitForSingleObject(process.hProcess, 2) == WAIT_TIMEOUT);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("\nmode before: %lu\nmodes while it ran:", before);
    for (const unsigned long mode : during) {
        std::printf(" %lu", mode);
    }
    std::printf("\nstatus: %lu\nmode after: %lu\n", static_cast<unsigned long>(status),
                OutputMode());
    return 0;
}
