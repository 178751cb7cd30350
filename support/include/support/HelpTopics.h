#pragma once

#include <array>

#include "platform/base/WString.h"

// The help files and topics the programs open: every help command names one of these, and the
// help pages of each language carry each topic as an id anchor.
namespace zavro::support::help {

inline constexpr WStringView kExplorerFile = u"ZExplorer.htm";
inline constexpr WStringView kFtpFile = u"ZFTP.htm";

inline constexpr WStringView kMainContents = u"Main_Contents";  // a help command without a topic
inline constexpr WStringView kRegistry = u"Registry";          // the registry editor's help
inline constexpr WStringView kOptGeneral = u"OptGeneral";      // the options' pages
inline constexpr WStringView kOptBrowser = u"OptBrowser";
inline constexpr WStringView kOptFiles = u"OptFiles";
inline constexpr WStringView kOptViewer = u"OptViewer";
inline constexpr WStringView kOptAddIn = u"OptAddIn";
inline constexpr WStringView kOptZip = u"OptZip";
inline constexpr WStringView kOptRegistry = u"OptRegistry";
inline constexpr WStringView kFavorites = u"Favorites";  // the bookmarks list
inline constexpr WStringView kSendTo = u"SendTo";        // the send-to list
inline constexpr WStringView kSearching = u"Searching";  // the search window

struct Topic {
    WStringView file;
    WStringView topic;
};

inline constexpr std::array kTopics = {
    Topic{kExplorerFile, kMainContents}, Topic{kExplorerFile, kRegistry},
    Topic{kExplorerFile, kOptGeneral},   Topic{kExplorerFile, kOptBrowser},
    Topic{kExplorerFile, kOptFiles},     Topic{kExplorerFile, kOptViewer},
    Topic{kExplorerFile, kOptAddIn},     Topic{kExplorerFile, kOptZip},
    Topic{kExplorerFile, kOptRegistry},  Topic{kExplorerFile, kFavorites},
    Topic{kExplorerFile, kSendTo},       Topic{kExplorerFile, kSearching},
    Topic{kFtpFile, kMainContents},
};

// The languages the help pages are written in, as the help folder's sub-folders.
inline constexpr std::array<WStringView, 2> kLanguages = {u"en", u"ru"};

}  // namespace zavro::support::help
