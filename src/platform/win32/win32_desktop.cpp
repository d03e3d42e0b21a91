// The desktop services on Windows: the module's path, the parent's console, MessageBoxW and
// CreateProcessW.
#include <cstring>
#include <iostream>
#include <streambuf>

#include "platform/desktop.hpp"
#include "platform/win32/win32_text.hpp"

namespace stormrend_oathfall_pc {

namespace {

bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The console as a stream: the program's UTF-8 written as UTF-16, so the text reads the same
// whatever code page the console has. The C runtime's streams of a GUI program that had no
// console at start cannot be re-opened everywhere, so the C++ streams write here instead.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    // Writes what is buffered up to the last whole UTF-8 character; a character cut by the
    // buffer's end waits for its other bytes.
    int sync() override {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        std::size_t whole = size;
        for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
            const auto byte = static_cast<unsigned char>(buffer_[size - back]);
            if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (needed > back) whole = size - back;
            break;
        }
        bool ok = true;
        if (whole > 0) {
            const std::wstring wide = widen(std::string_view(buffer_, whole));
            DWORD written = 0;
            ok = WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
        }
        const std::size_t rest = size - whole;
        std::memmove(buffer_, buffer_ + whole, rest);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(rest));
        return ok ? 0 : -1;
    }

private:
    HANDLE console_;
    char buffer_[4096];
};

}  // namespace

std::optional<std::filesystem::path> executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::nullopt;
        if (n < path.size()) {
            path.resize(n);
            return std::filesystem::path(path);
        }
        if (path.size() >= 32768) return std::nullopt;
        path.resize(path.size() * 2);
    }
}

void attach_parent_console() {
    const bool out = usable(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool err = usable(GetStdHandle(STD_ERROR_HANDLE));
    // Redirected (or started by a program that gave us its streams): nothing to do.
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from the desktop
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    // Lives as long as the process: the streams flush into it until the very end.
    auto* buffer = new ConsoleBuffer(console);
    if (!out) {
        SetStdHandle(STD_OUTPUT_HANDLE, console);
        std::cout.rdbuf(buffer);
    }
    if (!err) {
        SetStdHandle(STD_ERROR_HANDLE, console);
        std::cerr.rdbuf(buffer);
    }
}

MessageBoxAnswer show_message_box(const MessageBoxText& box) {
    UINT type = MB_SETFOREGROUND | (box.error ? MB_ICONERROR : MB_ICONINFORMATION);
    type |= box.choice ? MB_YESNO : MB_OK;
    switch (MessageBoxW(nullptr, widen(box.text).c_str(), widen(box.title).c_str(), type)) {
        case IDYES:
        case IDOK: return MessageBoxAnswer::Accepted;
        case IDNO:
        case IDCANCEL: return MessageBoxAnswer::Declined;
        default: return MessageBoxAnswer::NotShown;
    }
}

std::expected<int, std::string> run_child_program(const std::filesystem::path& program,
                                                  const std::vector<std::string>& args) {
    std::vector<std::wstring> wide{program.wstring()};
    for (const auto& arg : args) wide.push_back(widen(arg));
    std::wstring line = windows_command_line(wide);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program is named apart from the line, so nothing in the line can choose another one.
    if (!CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return std::unexpected(utf8_path(program) + ": " + system_error_text(GetLastError()));
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    const bool known = GetExitCodeProcess(process.hProcess, &code) != 0;
    CloseHandle(process.hProcess);
    if (!known) return std::unexpected(utf8_path(program) + ": " + system_error_text(GetLastError()));
    return static_cast<int>(code);
}

}  // namespace stormrend_oathfall_pc
