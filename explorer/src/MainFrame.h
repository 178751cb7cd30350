#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "AppDescriptor.h"
#include "ChangeMarks.h"
#include "ColumnSettings.h"
#include "FileClipboard.h"
#include "NavigationHistory.h"
#include "Options.h"
#include "SplitLayout.h"
#include "core/RootNamespace.h"
#include "core/ShellListView.h"
#include "core/ShellTreeView.h"
#include "core/ShellMalloc.h"
#include "platform/fs/FolderWatcher.h"
#include "platform/ui/FloatingPicture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"

class ZShellColumnProvider;
struct ZShellConfirmRecord;
struct ZShellChangeRecord;

namespace zavro::explorer {
struct SheetState;
}

// The main window: the folder bar, the core's tree and list with the splitter between them, the
// menu bar with its toolbar, the second toolbar and the bookmark strip. One per process; the
// window owns it (as its window state) and it lives until the window is destroyed.
namespace zavro::explorer {

struct RootEntry {
    core::RootRecord record;
    ui::treeview::TreeItem node = ui::treeview::kNoItem;
    Pidl* item = nullptr;  // owned by the tree's node
};

class MainFrame final : public ui::WindowState {
public:
    // Registers the class and makes the window with everything in it; kNoWindow (after the
    // error message) when the core's controls or the roots cannot be had.
    static ui::WindowHandle create(const AppDescriptor& app, WString startPath,
                                   WString selectName = {});
    [[nodiscard]] static MainFrame* of(ui::WindowHandle window) noexcept;

    MainFrame(const AppDescriptor& app, ui::WindowHandle window);
    ~MainFrame() override;

    [[nodiscard]] ui::WindowHandle window() const noexcept { return m_window; }
    [[nodiscard]] ui::WindowHandle folderBar() const noexcept { return m_bar; }
    [[nodiscard]] ui::WindowHandle treeWindow() const noexcept { return m_treeWindow; }
    [[nodiscard]] ui::WindowHandle listWindow() const noexcept { return m_listWindow; }
    [[nodiscard]] ui::WindowHandle menuBar() const noexcept { return m_menuBar; }
    [[nodiscard]] ui::WindowHandle secondToolbar() const noexcept { return m_secondToolbar; }
    [[nodiscard]] const Options& options() const noexcept { return m_options; }
    [[nodiscard]] const Layout& layout() const noexcept { return m_layout; }
    [[nodiscard]] const std::vector<RootEntry>& roots() const noexcept { return m_roots; }
    [[nodiscard]] const WString& currentPath() const noexcept { return m_currentPath; }
    [[nodiscard]] ui::Orientation orientation() const noexcept { return m_orientation; }
    [[nodiscard]] const AppDescriptor& app() const noexcept { return m_app; }

    // Selects a folder through the tree (the list and the bar follow); a path the tree cannot
    // find changes nothing. A name selects that item in the list once it is filled. The path is
    // of the namespace given (0: the file system, or the registry in the registry editor).
    bool openPath(WStringView path, WStringView selectName = {}, std::uint32_t namespaceType = 0);
    // Runs a command from a menu, a button or the program; one that is not available now (or
    // any while an item command runs) does nothing.
    void runCommand(int command);
    // A command from a key: one that is not available beeps.
    void runKeyCommand(int command);
    [[nodiscard]] bool isCommandEnabled(int command) const;
    [[nodiscard]] const NavigationHistory& history() const noexcept { return m_history; }
    // The options sheet, applied to the frame when closed with OK.
    void showOptions();
    // The Find sheet from the nearest existing folder of the current path; a tapped hit opens,
    // and hits shown in the panel become the list's search results.
    void showFind();
    // Search-results mode: the list shows found items (full paths, from any folder) under the
    // folder searched, which the tree selects. Opening another folder ends it. False when the
    // folder cannot be opened.
    bool showSearchResults(WStringView searchFolder, std::span<const WString> paths,
                           std::uint32_t namespaceType = 0);
    [[nodiscard]] bool showsSearchResults() const noexcept { return m_searchFolder.has_value(); }

    // While something pumps messages on behalf of the frame (an item command, a modal dialog),
    // closing and refilling wait until it ends, so the items it works on stay alive.
    class BusyScope {
    public:
        explicit BusyScope(MainFrame& frame) noexcept;
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        MainFrame& m_frame;
    };
    [[nodiscard]] bool isBusy() const noexcept { return m_busy > 0; }

    // Options applied from the sheet (and the tests): what changed is re-applied.
    void applyOptions(const Options& options, const FileFilter& filter,
                      const FileConfirm& confirm, bool resetColumns);
    [[nodiscard]] const FileFilter& fileFilter() const noexcept { return m_filter; }
    [[nodiscard]] const FileConfirm& fileConfirm() const noexcept { return m_confirm; }

    ui::LResult handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam);

private:
    // Creation and teardown (MainFrameViews.cpp).
    bool createViews();
    bool loadRoots();
    void releaseRoots();
    void onTreeSelection(Pidl* folder);
    void fillList();
    [[nodiscard]] RootEntry* rootOfNode(ui::treeview::TreeItem node);
    [[nodiscard]] ui::treeview::TreeItem selectedNode() const;
    void setUpColumns(RootEntry* root);
    void saveColumns();
    void selectInList(WStringView name);
    ui::LResult onNotify(ui::NotifyHeader* header);
    void noteLabelEdit(bool began, bool ended);
    void destroyViews();

    // Layout, fonts, bars and orientation (MainFrameLayout.cpp).
    [[nodiscard]] LayoutInput layoutInput() const;
    void relayout();
    void applyFont();
    void applyListStyle();
    void applyViewStyle(int command);
    void createSecondToolbar();
    void updateBars();
    void onOrientationChange();
    bool onPenDown(ui::Point point);
    void onPenMove(ui::Point point);
    void onPenUp(ui::Point point);
    void paintBookmarkStrip();

    // Commands, keys and menus (MainFrameCommands.cpp).
    bool createMenuBar();
    void onInitMenu(ui::MenuHandle menu);
    // The entries that depend on the current root: its own file entries and its search.
    void prepareMenu(ui::MenuHandle menu);
    [[nodiscard]] bool rootSearches() const;
    bool onKey(std::uint32_t key);
    void exitNow();
    void goUp();
    void goBackOrForward(bool back);
    void toggleColumn(std::size_t column);
    void invertSelection();
    void updateCommandStates();

    // Items and their commands (MainFrameItems.cpp).
    [[nodiscard]] std::vector<Pidl*> selectedItems() const;
    [[nodiscard]] Pidl* focusedItem() const;
    // The folder whose file-operation object serves a command on these items.
    [[nodiscard]] ZShellFolder* servingFolder(std::uint32_t command,
                                              std::span<Pidl* const> items) const;
    [[nodiscard]] bool itemCommandApplies(std::uint32_t command,
                                          std::span<Pidl* const> items) const;
    // Runs an item command through the serving folder's file-operation object; the views are
    // refreshed at once. `target` is the destination folder's item, or a rename's new name.
    // `options` is the file-operation object's options word (core::fileop).
    bool runItemCommand(std::uint32_t command, std::span<Pidl* const> items,
                        const void* target = nullptr, bool refresh = true,
                        std::uint32_t options = 0);
    void openItem(Pidl* item);
    void viewItem(const Pidl* item);
    // Open with: entry n of the recommended programs, or the dialog for a negative one.
    void openWith(int entry);
    void showRun();
    void startRename();
    bool renameItem(Pidl* item, WStringView name);
    bool openHistoryEntry(const NavigationHistory::Entry& entry);
    void refreshNow();
    // The selection, or the current folder itself when nothing is selected.
    [[nodiscard]] std::vector<Pidl*> selectionOrFolder() const;
    void putOnClipboard(bool copy);
    // Asks for a folder and copies or moves the selection (or the current folder) there.
    void copyOrMoveTo(bool move);
    // The second toolbar's network drop-down: the "Сеть" commands and the connected shares.
    void showSendMenu();
    void showNetworkMenu();
    void paste(bool shortcut);
    [[nodiscard]] bool canPaste() const;

    void endBusy();

    // Search results (MainFrameSearchResults.cpp).
    void fillSearchResults(std::span<const WString> paths);
    // The results again, from the items the list holds now (renamed in place, perhaps): those
    // that no longer exist leave the list.
    void refreshSearchResults();
    void setUpSearchColumns();
    void showResultsAsDetails();
    // Back to the folder view the mode replaced: the root's columns and the chosen view style.
    void leaveSearchResults();
    // The folders the results lie in, watched besides the shown ones.
    [[nodiscard]] std::vector<WString> searchResultFolders() const;

    // Bookmarks and send-to targets (MainFrameBookmarks.cpp).
    void fillFolderMenus(ui::MenuHandle menu);
    [[nodiscard]] bool folderEntryAvailable(int command) const;
    void openBookmark(std::size_t index);
    void sendToTarget(std::size_t index);
    void editFolderList(bool sendTo);
    // The update program beside this one, and starting it for this program's updates.
    [[nodiscard]] static WString updaterPath();
    void downloadUpdate();

    // Changes on the device (MainFrameChanges.cpp).
    void startWatching();
    void stopWatching();
    // Watches the current folder, the expanded nodes and the root with its card places.
    void watchShownFolders();
    void collectExpanded(ui::treeview::TreeItem first, std::vector<WString>& paths) const;
    void onFolderChanges();
    void onChangeRecord(const ZShellChangeRecord& record);
    void applyMark(const ChangeMark& mark);
    [[nodiscard]] bool isEditingLabel() const;
    // The marked refreshes, unless something runs or a label is being edited.
    void carryOutRefreshes();
    void refillKeepingFocus();
    // Refreshes a node (kNoItem: every expanded one), minding the current folder's node.
    void refreshTree(ui::treeview::TreeItem node);

    // Drag and drop (MainFrameDragDrop.cpp).
    struct DragState {
        std::vector<core::ItemPtr> sources;  // copies of their own, whatever the views do
        bool fromTree = false;
        ui::treeview::TreeItem hoverNode = ui::treeview::kNoItem;
        int hoverRow = -1;
        std::optional<std::uint32_t> lastTreeScroll;  // when the drag last scrolled the tree
        std::optional<ui::FloatingPicture> image;
    };
    void beginDrag(std::vector<Pidl*> items, bool fromTree);
    void dragOver(ui::Point screenPoint);
    void drop(ui::Point screenPoint);
    void endDrag();
    void onDragTimer();
    void scrollTreeTowards(ui::treeview::TreeItem node);
    void showDropRow(int row);
    [[nodiscard]] ui::treeview::TreeItem treeNodeAt(ui::Point screenPoint) const;
    [[nodiscard]] int listRowAt(ui::Point screenPoint) const;
    [[nodiscard]] Pidl* nodeItem(ui::treeview::TreeItem node) const;

    // Context menus (MainFrameContextMenu.cpp): for items (none: the list's empty space).
    void showContextMenu(ui::Point screenPoint, std::vector<Pidl*> items, bool fromTree);
    // A held pen or the secondary button over a window of the frame.
    void onContextRequest(ui::WindowHandle window, ui::Point screenPoint);
    // A file operation's question before it deletes or overwrites; non-zero goes ahead.
    ui::LResult onConfirm(ZShellConfirmRecord& record);

    const AppDescriptor& m_app;
    ui::WindowHandle m_window = ui::kNoWindow;
    ui::WindowHandle m_bar = ui::kNoWindow;
    ui::WindowHandle m_treeWindow = ui::kNoWindow;
    ui::WindowHandle m_listWindow = ui::kNoWindow;
    ui::WindowHandle m_menuBar = ui::kNoWindow;
    ui::WindowHandle m_secondToolbar = ui::kNoWindow;
    ZShellTreeView* m_tree = nullptr;
    ZShellListView* m_list = nullptr;
    std::vector<RootEntry> m_roots;
    RootEntry* m_currentRoot = nullptr;
    Pidl* m_currentFolder = nullptr;  // the selected node's item, owned by the tree
    WString m_currentPath;
    // The folder searched while the list shows search results.
    std::optional<WString> m_searchFolder;
    WString m_pendingSelection;
    WString m_startSelection;  // the file a start was given, selected once its folder opens
    ui::Orientation m_orientation;
    Options m_options;
    FileFilter m_filter;
    FileConfirm m_confirm;
    ColumnSettings m_columns;
    ZShellColumnProvider* m_columnProvider = nullptr;
    int m_columnCount = 0;
    std::optional<ui::Font> m_font;
    Layout m_layout;
    NavigationHistory m_history;
    FileClipboard m_clipboard;
    // The items a context menu was opened for, while its command runs.
    std::optional<std::vector<Pidl*>> m_contextItems;
    bool m_treeHadFocus = false;
    bool m_dragging = false;
    int m_busy = 0;
    bool m_exitPending = false;
    bool m_refillPending = false;
    bool m_rotationPending = false;
    bool m_handOverPending = false;
    // A folder and the name to select in it that a command asked to show when it ends.
    struct AskedItem {
        WString folder;
        WString name;
        std::uint32_t namespaceType = 0;
    };
    std::optional<AskedItem> m_showPending;
    // Search results a command handed over: the folder searched and the hits' paths.
    struct HandedResults {
        WString folder;
        std::vector<WString> paths;
        std::uint32_t namespaceType = 0;
    };
    std::optional<HandedResults> m_resultsPending;
    std::unique_ptr<DragState> m_drag;
    std::optional<fs::FolderWatcher> m_watcher;
    std::vector<WString> m_watched;
    bool m_treeMarked = false;
    bool m_listMarked = false;
    std::vector<WString> m_markedNodes;  // folders elsewhere whose tree nodes are refreshed
    bool m_active = true;
    SheetState* m_sheetState = nullptr;  // the options sheet's copies while it is open
    ui::WindowHandle m_sheetWindow = ui::kNoWindow;
};

}  // namespace zavro::explorer
