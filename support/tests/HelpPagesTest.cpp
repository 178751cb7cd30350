#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/text/Utf.h"
#include "support/HelpTopics.h"

namespace zavro::support {
namespace {

std::string readPage(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every topic a help command names is an anchor of its page in every language, in the source
// folder and in the built program's help folder alike.
TEST(HelpPages, EveryTopicIsAnAnchorInEveryLanguage) {
    const std::filesystem::path folders[] = {std::filesystem::path(ZAVRO_SOURCE_DIR) / "help",
                                             std::filesystem::path(ZAVRO_INSTALL_DIR) / "Help"};
    for (const std::filesystem::path& folder : folders) {
        for (const WStringView language : help::kLanguages) {
            for (const help::Topic& topic : help::kTopics) {
                const auto page = folder / text::toUtf8(language) / text::toUtf8(topic.file);
                const std::string html = readPage(page);
                ASSERT_FALSE(html.empty()) << page;
                EXPECT_NE(html.find("id=\"" + text::toUtf8(topic.topic) + "\""), std::string::npos)
                    << page << " lacks the topic " << text::toUtf8(topic.topic);
            }
        }
    }
}

// The pages of one file carry the same anchors in every language, so that a link works in both.
TEST(HelpPages, TheLanguagesHaveTheSameAnchors) {
    const auto anchors = [](const std::string& html) {
        std::vector<std::string> found;
        for (std::size_t at = html.find("id=\""); at != std::string::npos;
             at = html.find("id=\"", at + 1)) {
            const std::size_t start = at + 4;
            found.push_back(html.substr(start, html.find('"', start) - start));
        }
        return found;
    };
    const auto help = std::filesystem::path(ZAVRO_SOURCE_DIR) / "help";
    for (const auto& page : std::filesystem::directory_iterator(help / "en")) {
        const auto name = page.path().filename();
        EXPECT_EQ(anchors(readPage(page.path())), anchors(readPage(help / "ru" / name))) << name;
    }
}

}  // namespace
}  // namespace zavro::support
