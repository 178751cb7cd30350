/*
 * Implements the command line's side of the file-operation engine. Confirmations and yes/no
 * questions are read from stdin when it is a terminal; otherwise they are settled by the fixed
 * answer given at construction. Errors and messages go to stderr after "zavro:". Every error
 * report, every reported failure and every confirmation refused for lack of a terminal sets the
 * failed flag, which the caller reads once the operation returns.
 */
#include "CommandLineHost.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

#include "CliTexts.h"
#include "core/CoreExports.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"

namespace zavro::cli {

namespace {

std::string utf8(WStringView text) {
    return text::toUtf8(text);
}

// A line from the terminal; nothing at its end.
std::optional<std::string> readAnswer(const std::string& prompt) {
    // The prompt goes to stderr so stdout stays free for a command's output. The answer is the
    // whole line without its newline, and end of input or a read failure gives nullopt, which
    // callers treat as cancel or no.
    std::fprintf(stderr, "%s", prompt.c_str());
    std::string answer;
    if (!std::getline(std::cin, answer))
        return std::nullopt;
    return answer;
}

}  // namespace

core::Answer CommandLineHost::confirm(std::uint32_t kind, WStringView path, WStringView second) {
    // A fixed answer covers every later item as well, so it is returned in the to-all form: --yes
    // gives YesToAll and --no gives NoToAll.
    if (m_fixed != FixedAnswer::None)
        return m_fixed == FixedAnswer::Yes ? core::Answer::YesToAll : core::Answer::NoToAll;
    if (!isatty(STDIN_FILENO)) {
        // Nobody to ask: the item is left alone, and the command says so and fails.
        std::fprintf(stderr, "zavro: %s\n", cliFormat(ids::LeftAlone, utf8(path)).c_str());
        m_failed = true;
        return core::Answer::No;
    }
    // Overwrite picks the replace prompt and any other kind gets the delete prompt. The detail
    // comes from the first flag set, in the order read-only, ROM, folder not empty, so a kind with
    // both ReadOnly and Rom shows only the read-only detail.
    const bool overwrite = kind & core::confirm::Overwrite;
    const std::string detail = (kind & core::confirm::ReadOnly) ? cliText(ids::DetailReadOnly)
                               : (kind & core::confirm::Rom)    ? cliText(ids::DetailRom)
                               : (kind & core::confirm::FolderNotEmpty)
                                   ? cliText(ids::DetailFolder)
                                   : std::string();
    std::string prompt =
        cliFormat(overwrite ? ids::ReplacePrompt : ids::DeletePrompt, utf8(path), detail);
    if (overwrite && !second.empty())
        prompt += cliFormat(ids::ReplaceWith, utf8(second));
    // The answer letters stay the same in every language, so scripts can pipe them in.
    prompt += cliText(ids::AnswerChoices);
    // Any answer other than the five letters asks again. The match is exact, so "Y" or "yes" also
    // re-prompts.
    for (;;) {
        const auto answer = readAnswer(prompt);
        if (!answer || *answer == "q")
            return core::Answer::Cancel;
        if (*answer == "y")
            return core::Answer::Yes;
        if (*answer == "n")
            return core::Answer::No;
        if (*answer == "a")
            return core::Answer::YesToAll;
        if (*answer == "o")
            return core::Answer::NoToAll;
    }
}

bool CommandLineHost::reportError(std::uint32_t message, WStringView path, ErrorCode error) {
    char16_t reason[256];
    // The reason is filled into a fixed buffer of 256 char16_t units. The message is formatted
    // with the path and given a trailing space so that the reason follows it directly.
    ZShellGetErrorString(error, reason, 256);
    WString text = support::formatText(message, path);
    if (!text.ends_with(u' '))
        text += u' ';
    std::fprintf(stderr, "zavro: %s%s\n", utf8(text).c_str(), utf8(reason).c_str());
    m_failed = true;
    return true;
}

bool CommandLineHost::ask(WStringView question, WStringView) {
    // Unlike confirm, a missing terminal here answers no without marking the command failed.
    if (m_fixed != FixedAnswer::None)
        return m_fixed == FixedAnswer::Yes;
    if (!isatty(STDIN_FILENO))
        return false;
    for (;;) {
        const auto answer = readAnswer(utf8(question) + cliText(ids::YesNoChoices));
        // End of input counts as no, and only an exact "y" or "n" ends the loop.
        if (!answer || *answer == "n")
            return false;
        if (*answer == "y")
            return true;
    }
}

// Informational text is printed, but unlike reportFailure it does not mark the command failed.
void CommandLineHost::inform(WStringView text, WStringView) {
    std::fprintf(stderr, "zavro: %s\n", utf8(text).c_str());
}

void CommandLineHost::reportFailure(WStringView text) {
    std::fprintf(stderr, "zavro: %s\n", utf8(text).c_str());
    m_failed = true;
}

void CommandLineHost::showProperties(std::span<const WString> paths) {
    for (const WString& path : paths) {
        fs::FindData data;
        if (fs::FileFinder::findFirst(path, data)) {
            // One tab-separated line is printed for each path the finder locates: the path, its
            // size in bytes and its attribute bits in hex. Paths that are not found are skipped
            // without a message.
            std::printf("%s\t%llu\t0x%x\n", utf8(path).c_str(),
                        static_cast<unsigned long long>(data.size), data.attributes);
        }
    }
}

}  // namespace zavro::cli
