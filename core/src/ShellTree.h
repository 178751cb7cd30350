/*
 * Declares ShellTree, the ZShellTreeView implementation. Its members are defined across three
 * source files: control access and label editing, filling, and paths. The public overrides come
 * from the interface. The private helpers reach the subclassed control only through messages. The
 * members below hold the state these parts share: the window and its old procedure, the image
 * list, the enumeration flags, the caller's extension table, and the cached full-path copy that
 * the has-children test reuses.
 */
#pragma once

#include <deque>
#include <vector>

#include "core/ShellMalloc.h"
#include "core/ShellTreeView.h"
#include "platform/base/WString.h"
#include "platform/ui/ImageList.h"

// The tree object behind ZShellTreeView: the window it subclasses, its image list and the rules
// for filling, testing and finding nodes.
namespace zavro::core {

class ShellTree final : public ZShellTreeView {
public:
    ZWindowHandle Create(std::uint32_t style, const ui::Rect* rect, ZWindowHandle parent,
                         int id) noexcept override;
    ZWindowHandle Attach(ZWindowHandle tree) noexcept override;
    void ShowArchives(bool show, bool disable) noexcept override;
    int OnNotify(int id, ui::NotifyHeader* header, ui::LResult* result) noexcept override;
    void Destroy() noexcept override;
    ui::treeview::TreeItem InsertRoot(Pidl* root, std::uint32_t flags) noexcept override;
    void SetEnumFlags(std::uint32_t flags) noexcept override;

    // The flags that SetEnumFlags compares against.
    [[nodiscard]] std::uint32_t enumFlags() const noexcept { return m_enumFlags; }

private:
    using TreeItem = ui::treeview::TreeItem;

    static ui::LResult windowProc(ZWindowHandle window, std::uint32_t message, ui::WParam wParam,
                                  ui::LParam lParam) noexcept;
    ui::LResult handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam) noexcept;
    ui::LResult sendNotify(std::uint32_t code, ui::NotifyHeader& header) const noexcept;

    // Control access (ShellTree.cpp).
    [[nodiscard]] TreeItem next(std::uint32_t relation, TreeItem item) const noexcept;
    [[nodiscard]] Pidl* itemOf(TreeItem node) const noexcept;
    [[nodiscard]] std::uint32_t stateOf(TreeItem node) const noexcept;
    [[nodiscard]] WString textOf(TreeItem node) const;
    void setChildren(TreeItem node, int children) const noexcept;
    TreeItem insertNode(TreeItem parent, TreeItem after, Pidl* item, int children) noexcept;
    void deleteNode(TreeItem node) const noexcept;

    // Filling (ShellTreeFill.cpp).
    void expanding(TreeItem node) noexcept;
    void fill(TreeItem node, bool firstFill) noexcept;
    void refreshExpanded(TreeItem under) noexcept;
    [[nodiscard]] bool childrenOf(Pidl& item) noexcept;
    [[nodiscard]] bool testChildren(Pidl& item) noexcept;
    [[nodiscard]] std::uint32_t childFlags() const noexcept;
    void prepareExtensions(const ui::ImageList& system) noexcept;

    // Paths (ShellTreePaths.cpp).
    [[nodiscard]] TreeItem findPath(std::uint32_t filter, WStringView path, bool expand) noexcept;
    [[nodiscard]] TreeItem selectPath(std::uint32_t filter, WStringView path) noexcept;
    [[nodiscard]] bool getPath(TreeItem node, char16_t* buffer) const noexcept;

    // Label editing (ShellTree.cpp).
    ui::LResult beginEdit(ui::treeview::DispInfoNotify& info) noexcept;
    ui::LResult endEdit(ui::treeview::DispInfoNotify& info) noexcept;

    // Set to kNoWindow during the Destroy message. OnNotify and windowProc check it before acting.
    ZWindowHandle m_window{};
    ui::WindowProc m_oldProc = nullptr;
    ui::ImageList m_images;
    // Index in m_images of the first image of the strip appended for the latest root.
    int m_stripBase = 0;
    std::uint32_t m_enumFlags = shellTree::kDefaultEnumFlags;
    // The caller's table, ended by a row whose used field is zero. Its extensions are lowercased
    // in place, and prepareExtensions rewrites its icon indexes once.
    shell::ExtensionRow* m_extensions = nullptr;
    bool m_extensionsPrepared = false;
    bool m_destroying = false;
    // The node under label edit, or kNoItem when no edit is running.
    TreeItem m_editing{};
    // Copies of SelChanged notices waiting for their posted message.
    std::deque<ui::treeview::TreeNotify> m_selectionChanges;
    std::vector<char16_t> m_nameBuffer = std::vector<char16_t>(2048);
    // The has-children test's full-path copy of the parent last tested.
    ItemPtr m_testCopy;
    // Compared only by address. It is cleared when that item is deleted or renamed.
    const Pidl* m_testParent = nullptr;
    std::uint16_t m_testType = 0;
    // Length of the parent's path inside m_testCopy, where each child's name is written.
    std::size_t m_testPathLength = 0;
};

}  // namespace zavro::core
