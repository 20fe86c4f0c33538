/*
 * Fixed tables describe where each listed command sits in the menus, how the command list is laid
 * out, and which group an id belongs to, and small lookups answer from them. The tables are
 * constants and the functions keep no state, so calls need no order and results depend on the
 * arguments alone. Captions take two steps: a row or command is first resolved to a string, main
 * menu or popup menu source, and the text found there can then be reduced by ListCaption. Group
 * and permission checks try the run-time template and favourite ids first and then scan inclusive
 * id ranges.
 */
#include "commands/portable/command_table.h"

namespace qm {
namespace {

using P = MenuPlace;

// Positions follow resources/menus.rc; a change there must be made here too (the menu tests
// walk these paths through the loaded resources).
constexpr MenuPlaceInfo kPlaces[] = {
    {P::kNone, 0, 0, {}, ""},
    {P::kFile, kMainMenuResource, 1, {0}, "ファイル(&F)"},
    {P::kFileNew, kMainMenuResource, 2, {0, 8}, "新規作成(&W)"},
    {P::kFileRename, kMainMenuResource, 2, {0, 15}, "ファイル名変換(&L)"},
    {P::kFileArchive, kMainMenuResource, 2, {0, 16}, "圧縮フォルダ(&V)"},
    {P::kEdit, kMainMenuResource, 1, {1}, "編集(&E)"},
    {P::kEditClipboard, kMainMenuResource, 2, {1, 12}, "クリップボードへコピー(&B)"},
    {P::kView, kMainMenuResource, 1, {2}, "表示(&V)"},
    {P::kViewArrange, kMainMenuResource, 2, {2, 7}, "アイコンの整列(&I)"},
    {P::kViewSplit, kMainMenuResource, 2, {2, 9}, "ウィンドウ分割(&W)"},
    {P::kViewGo, kMainMenuResource, 2, {2, 13}, "移動(&O)"},
    {P::kTab, kMainMenuResource, 1, {3}, "タブ(&T)"},
    {P::kTabGo, kMainMenuResource, 2, {3, 8}, "移動(&M)"},
    {P::kTabStyle, kMainMenuResource, 2, {3, 18}, "スタイル(&Y)"},
    {P::kFavorites, kMainMenuResource, 1, {4}, "お気に入り(&A)"},
    {P::kFavoritesGroups, kMainMenuResource, 2, {4, 1}, "お気に入りグループ(&G)"},
    {P::kTools, kMainMenuResource, 1, {5}, "ツール(&O)"},
    {P::kToolsRecycle, kMainMenuResource, 2, {5, 3}, "ごみ箱(&T)"},
    {P::kHelp, kMainMenuResource, 1, {6}, "ヘルプ(&H)"},
    {P::kPopupTab, kPopupMenuResource, 1, {kPopupIndexTab}, "タブ(&T)"},
    {P::kPopupTabStyle, kPopupMenuResource, 2, {kPopupIndexTab, 16}, "スタイル(&Y)"},
    {P::kPopupRightDrag, kPopupMenuResource, 1, {kPopupIndexRightDrag}, "右クリック"},
    {P::kPopupAssociation, kPopupMenuResource, 1, {kPopupIndexAssociation}, "関連付け"},
    {P::kPopupTitleBar, kPopupMenuResource, 1, {kPopupIndexTitleBar}, "タイトルバー"},
    {P::kPopupArchive, kPopupMenuResource, 1, {kPopupIndexArchive}, "圧縮フォルダ"},
    {P::kPopupDrive, kPopupMenuResource, 1, {kPopupIndexDrive}, "ドライブ選択"},
    {P::kPopupTray, kPopupMenuResource, 1, {kPopupIndexTray}, "タスクトレイ"},
    {P::kPopupDropOne, kPopupMenuResource, 1, {kPopupIndexDropOne}, "右ドロップ1"},
    {P::kPopupDropMany, kPopupMenuResource, 1, {kPopupIndexDropMany}, "右ドロップx"},
    {P::kToolsAdded, kMainMenuResource, 1, {5}, "ツール(&O)"},
};

// Builds a heading row. Its id field holds a string number instead of a command: categories count
// from 1, so category 1 gives kFirstHeadingString itself and category 10 gives kFirstHeadingString
// + 9. The heading strings must therefore be numbered without gaps in category order. The cast
// only lets that number travel in the CommandId field, so test `heading` before using the id as a
// command.
constexpr CommandListRow H(uint8_t category, const char* text) {
  return {static_cast<CommandId>(kFirstHeadingString + category - 1), true, category, P::kNone,
          text};
}
// Builds a command row. The category repeats the number of the heading above it, and kNone as the
// place marks a command for which the table names no menu.
constexpr CommandListRow C(uint8_t category, CommandId id, MenuPlace place, const char* text) {
  return {id, false, category, place, text};
}

// Order matters, because callers address rows by index and ListRowCaptionSource takes the last
// kCommandListPopupRows rows as those whose captions come from the popup menus. A row added or
// moved near the end shifts that boundary, so the constant has to be checked along with it. Each
// heading stands directly before the rows of its category. The texts are fixed, whereas the
// caption lookups can name a different source for the same command, depending on the settings and
// the system.
constexpr CommandListRow kRows[] = {
    H(1, "1----ファイル-----"),
    C(1, CMD_OPEN_IN_QM, P::kFile, "Quillmarkで開く(&T)"),
    C(1, CMD_OPEN_OTHER_WAY, P::kFile, "同じタブで開く(&Z)"),
    C(1, CMD_OPEN, P::kFile, "開く(&O)"),
    C(1, CMD_EXPLORE, P::kFile, "エクスプローラ(&X)"),
    C(1, CMD_SEARCH, P::kFile, "検索(&F)"),
    C(1, CMD_SHARE, P::kFile, "共有(&H)"),
    C(1, CMD_CREATE_SHORTCUT, P::kFile, "ショートカットの作成(&S)"),
    C(1, CMD_DELETE, P::kFile, "削除(&D)"),
    C(1, CMD_RENAME, P::kFile, "名前の変更(&M)"),
    C(1, CMD_CHANGE_ATTRIBUTES, P::kFile, "属性の変更(&A)"),
    C(1, CMD_CHANGE_DATES, P::kFile, "日付の変更(&Y)"),
    C(1, CMD_EXPORT_FILE_LIST, P::kFile, "ファイルリスト出力(&X)..."),
    C(1, CMD_FILE_PROPERTIES, P::kFile, "ファイルプロパティ(&P)"),
    C(1, CMD_PROPERTIES, P::kFile, "プロパティ(&R)"),
    C(1, CMD_CLOSE_WINDOW, P::kFile, "閉じる(&C)"),
    C(1, CMD_CLOSE_ALL_INSTANCES, P::kFile, "すべて閉じる(&Q)"),

    H(2, "2----新規作成-----"),
    C(2, CMD_KEY_NEW_ITEM_MENU, P::kNone, "新規作成(&W)"),
    C(2, CMD_NEW_FOLDER, P::kFileNew, "フォルダ(&F)"),
    C(2, CMD_NEW_FILE, P::kFileNew, "ファイル(&L)"),
    C(2, CMD_NEW_SHORTCUT, P::kFileNew, "ショートカット(&S)"),
    C(2, CMD_OPEN_TEMPLATES_FOLDER, P::kFileNew, "テンプレートフォルダを開く(&O)"),

    H(3, "3----圧縮フォルダ-----"),
    C(3, CMD_ARCHIVE_CREATE, P::kFileArchive, "圧縮フォルダの作成(&N)"),
    C(3, CMD_ARCHIVE_FROM_FOLDER, P::kFileArchive, "圧縮フォルダに変換(&C)"),
    C(3, CMD_ARCHIVE_TO_FOLDER, P::kFileArchive, "フォルダに変換(&F)"),
    C(3, CMD_ARCHIVE_TO_SFX, P::kFileArchive, "実行ファイルに変換(&S)"),
    C(3, CMD_SFX_CHECK, P::kFileArchive, "SFXチェック(&X)"),

    H(4, "4----ファイル名変換-----"),
    C(4, CMD_NAMES_TO_LOWER, P::kFileRename, "小文字に変換(&L)"),
    C(4, CMD_NAMES_TO_UPPER, P::kFileRename, "大文字に変換(&U)"),

    H(5, "5----編集-----"),
    C(5, CMD_CUT, P::kEdit, "切り取り(&T)"),
    C(5, CMD_COPY, P::kEdit, "コピー(&C)"),
    C(5, CMD_PASTE, P::kEdit, "貼り付け(&P)"),
    C(5, CMD_PASTE_SHORTCUT, P::kEdit, "ショートカットの貼り付け(&S)"),
    C(5, CMD_COPY_TO_FOLDER, P::kEdit, "フォルダへコピー(&F)..."),
    C(5, CMD_MOVE_TO_FOLDER, P::kEdit, "フォルダへ移動(&V)..."),
    C(5, CMD_COPY_TO_SUB_PANE, P::kEdit, "サブウィンドウへコピー(&U)"),
    C(5, CMD_MOVE_TO_SUB_PANE, P::kEdit, "サブウィンドウへ移動(&E)"),
    C(5, CMD_SELECT_ALL, P::kEdit, "すべて選択(&A)"),
    C(5, CMD_INVERT_SELECTION, P::kEdit, "選択の切り替え(&I)"),

    H(6, "6----クリップボードへコピー-----"),
    C(6, CMD_CLIP_FOLDER_PATH, P::kEditClipboard, "現在のフォルダのパス(&P)"),
    C(6, CMD_CLIP_ALL_FOLDER_PATHS, P::kEditClipboard, "すべてのフォルダのパス(&A)"),
    C(6, CMD_CLIP_SELECTED_NAMES, P::kEditClipboard, "選択中のファイル名(&N)"),
    C(6, CMD_CLIP_SELECTED_PATHS, P::kEditClipboard, "選択中のファイルのフルパス(&F)"),
    C(6, CMD_CLIP_ALL_NAMES, P::kEditClipboard, "すべてのファイル名(&L)"),
    C(6, CMD_CLIP_ALL_PATHS, P::kEditClipboard, "すべてのファイルのフルパス(&T)"),

    H(7, "7----表示-----"),
    C(7, CMD_ADDRESS_BAR, P::kView, "アドレスバー(&A)"),
    C(7, CMD_VIEW_LARGE_ICONS, P::kView, "大きいアイコン(&G)"),
    C(7, CMD_VIEW_SMALL_ICONS, P::kView, "小さいアイコン(&M)"),
    C(7, CMD_VIEW_LIST, P::kView, "一覧(&L)"),
    C(7, CMD_VIEW_DETAILS, P::kView, "詳細(&D)"),
    C(7, CMD_SWITCH_PANE, P::kView, "ウィンドウ切り替え(&C)"),
    C(7, CMD_SWAP_PANES, P::kView, "ウィンドウ入れ換え(&S)"),
    C(7, CMD_REFRESH, P::kView, "最新の情報に更新(&R)"),
    C(7, CMD_FIT_COLUMNS, P::kView, "列幅の調整(&L)"),
    C(7, CMD_STANDARD_COLUMNS, P::kView, "列幅を標準にする(&N)"),
    C(7, CMD_ALWAYS_ON_TOP, P::kView, "常に手前に表示(&T)"),
    C(7, CMD_FILTER, P::kView, "フィルタ設定(&F)"),

    H(8, "8----アイコンの整列-----"),
    C(8, CMD_SORT_BY_NAME, P::kViewArrange, "名前順(&N)"),
    C(8, CMD_SORT_BY_TYPE, P::kViewArrange, "種類順(&T)"),
    C(8, CMD_SORT_BY_SIZE, P::kViewArrange, "サイズ順(&S)"),
    C(8, CMD_SORT_BY_DATE, P::kViewArrange, "日付順(&D)"),
    C(8, CMD_SORT_BY_ATTRIBUTES, P::kViewArrange, "属性順(&A)"),

    H(9, "9----ウィンドウ分割-----"),
    C(9, CMD_SPLIT_LEFT_RIGHT, P::kViewSplit, "左右に分割(&H)"),
    C(9, CMD_SPLIT_TOP_BOTTOM, P::kViewSplit, "上下に分割(&V)"),

    H(10, "A----移動-----"),
    C(10, CMD_GO_BACK, P::kViewGo, "前に戻る(&B)"),
    C(10, CMD_GO_FORWARD, P::kViewGo, "次に進む(&F)"),
    C(10, CMD_GO_UP, P::kViewGo, "1つ上の階層へ(&U)"),
    C(10, CMD_GO_ROOT, P::kViewGo, "ルートへ(&R)"),
    C(10, CMD_BROWSE_FOLDER, P::kViewGo, "フォルダの参照(&B)"),
    C(10, CMD_SELECT_DRIVE, P::kViewGo, "ドライブ選択(&D)"),

    H(11, "B-----タブ-----"),
    C(11, CMD_TAB_CLOSE, P::kTab, "閉じる(&C)"),
    C(11, CMD_TAB_CLOSE_OTHERS, P::kTab, "現在のタブ以外を閉じる(&W)"),
    C(11, CMD_TAB_CLOSE_LEFT, P::kTab, "現在のタブより左のタブを閉じる(&L)"),
    C(11, CMD_TAB_CLOSE_RIGHT, P::kTab, "現在のタブより右のタブを閉じる(&L)"),
    C(11, CMD_TAB_CLOSE_ALL, P::kTab, "すべてのタブを閉じる(&A)"),
    C(11, CMD_TAB_CLOSE_CONTAINED, P::kTab, "現在のフォルダに含まれるフォルダを閉じる(&I)"),
    C(11, CMD_TAB_CLOSE_ABOVE, P::kTab, "現在フォルダより上の階層を閉じる(&U)"),
    C(11, CMD_TAB_NEXT, P::kTabGo, "次のタブに移動(&N)"),
    C(11, CMD_TAB_PREVIOUS, P::kTabGo, "前のタブに移動(&P)"),
    C(11, CMD_TAB_LOCK, P::kTab, "タブロック(&K)"),
    C(11, CMD_TAB_FOLDER_LOCK, P::kTab, "フォルダロック(&K)"),
    C(11, CMD_TAB_NEW, P::kTab, "新規タブ(&N)"),
    C(11, CMD_TAB_MOVE_LEFT, P::kTab, "現在のタブを左に移動(&F)"),
    C(11, CMD_TAB_MOVE_RIGHT, P::kTab, "現在のタブを右に移動(&G)"),
    C(11, CMD_TAB_SORT, P::kTab, "タブの並べ替え(&S)"),

    H(12, "C----タブスタイル-----"),
    C(12, CMD_TAB_STYLE_NORMAL, P::kTabStyle, "標準(&N)"),
    C(12, CMD_TAB_STYLE_BUTTONS, P::kTabStyle, "ボタン(&B)"),
    C(12, CMD_TAB_STYLE_FLAT_BUTTONS, P::kTabStyle, "フラットボタン(&F)"),

    H(13, "D----お気に入り-----"),
    C(13, CMD_FAVORITES_ADD, P::kFavorites, "お気に入りに追加(&A)..."),
    C(13, CMD_FAVORITES_OPEN_FOLDER, P::kFavorites, "お気に入りフォルダを開く(&O)"),
    C(13, CMD_FAVORITES_NEW_GROUP, P::kFavoritesGroups, "グループの新規作成(&N)..."),

    H(14, "E----ツール-----"),
    C(14, CMD_NETWORK_CONNECT, P::kTools, "ネットワーク ドライブの割り当て(&N)..."),
    C(14, CMD_NETWORK_DISCONNECT, P::kTools, "ネットワーク ドライブの切断(&D)..."),
    C(14, CMD_RECYCLE_OPEN, P::kToolsRecycle, "ごみ箱を開く(&O)"),
    C(14, CMD_RECYCLE_EMPTY, P::kToolsRecycle, "ごみ箱を空にする(&B)"),
    C(14, CMD_RECYCLE_EMPTY_ALL, P::kToolsRecycle, "すべてのごみ箱を空にする(&C)"),
    C(14, CMD_TRASH_RESTORE, P::kToolsRecycle, "元に戻す(&U)"),
    C(14, CMD_TRASH_RESTORE_ALL, P::kToolsRecycle, "すべて元に戻す(&A)"),
    C(14, CMD_COMMAND_PROMPT, P::kTools, "コマンドプロンプト(&C)"),
    C(14, CMD_VIEWER, P::kTools, "ビューア(&V)"),
    C(14, CMD_UPDATE_CHECK_QM, P::kToolsAdded, "Quillmark更新チェック(&T)"),
    C(14, CMD_UPDATE_CHECK_CALDIX, P::kToolsAdded, "caldix更新チェック(&X)"),
    C(14, CMD_UPDATE_CHECK_DLL, P::kToolsAdded, "DLL更新チェック(&L)"),
    C(14, CMD_PURGE_UNUSED_DATA, P::kToolsAdded, "不要データの削除(&J)"),
    C(14, CMD_KEY_SETTINGS, P::kTools, "ショートカットキー設定(&S)..."),
    C(14, CMD_OPTIONS, P::kTools, "オプション(&O)..."),

    H(15, "F----ヘルプ-----"),
    C(15, CMD_HELP, P::kHelp, "ヘルプ(&H)"),
    C(15, CMD_KEY_HELP, P::kHelp, "ショートカットキーヘルプ(&K)..."),
    C(15, CMD_ABOUT, P::kHelp, "Quillmarkについて(&A)..."),

    H(16, "G----キー操作独自のコマンドなど-----"),
    C(16, CMD_KEY_OPEN_OPPOSITE_ASSOCIATION, P::kNone, "設定と逆の関連付け優先で開く"),
    C(16, CMD_KEY_OPEN_IN_SUB_PANE, P::kNone, "サブウィンドウで開く"),
    C(16, CMD_KEY_UP_OPPOSITE, P::kNone, "逆の設定で1つ上の階層へ"),
    C(16, CMD_KEY_SWITCH_FOCUS, P::kNone, "フォーカス・ウィンドウの切り替え"),
    C(16, CMD_KEY_SELECT_AND_NEXT, P::kNone, "選択して次のアイテムに移動"),
    C(16, CMD_KEY_DESELECT_ALL, P::kNone, "選択解除"),
    C(16, CMD_KEY_TOGGLE_MAXIMISE, P::kNone, "最大化・元に戻す"),
    C(16, CMD_MINIMISE_ALL, P::kPopupTray, "すべて最小化(&I)"),
    C(16, CMD_RESTORE_ALL, P::kPopupTray, "すべて元のサイズに戻す(&Z)"),
    C(16, CMD_KEY_WINDOW_SHADE, P::kNone, "ウィンドウシェード"),
    C(16, CMD_KEY_FOCUS_ADDRESS_BAR, P::kNone, "アドレスバーにフォーカス移動"),
    C(16, CMD_KEY_FOCUS_FILTER, P::kNone, "フィルタ切り替えウィンドウ"),
    C(16, CMD_KEY_DELETE_DIRECTLY, P::kNone, "直接削除"),
    C(16, CMD_KEY_DELETE_NO_CONFIRM, P::kNone, "削除確認無し"),
    C(16, CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM, P::kNone, "直接削除確認無し"),
    C(16, CMD_KEY_CURSOR_UP, P::kNone, "カーソルを上に移動"),
    C(16, CMD_KEY_CURSOR_DOWN, P::kNone, "カーソルを下に移動"),
    C(16, CMD_KEY_CURSOR_LEFT, P::kNone, "カーソルを左に移動"),
    C(16, CMD_KEY_CURSOR_RIGHT, P::kNone, "カーソルを右に移動"),
    C(16, CMD_KEY_PAGE_UP, P::kNone, "前のページに移動"),
    C(16, CMD_KEY_PAGE_DOWN, P::kNone, "次のページに移動"),
    C(16, CMD_KEY_FIRST, P::kNone, "先頭に移動"),
    C(16, CMD_KEY_LAST, P::kNone, "最後に移動"),
    C(16, CMD_KEY_CONTEXT_MENU, P::kNone, "コンテキストメニュー"),

    H(17, "H----タブ(右クリックメニュー)-----"),
    C(17, CMD_KEY_TAB_MENU, P::kNone, "メニュー表示"),
    C(17, CMD_CTXTAB_CLOSE, P::kPopupTab, "閉じる(&C)"),
    C(17, CMD_CTXTAB_CLOSE_OTHERS, P::kPopupTab, "このタブ以外を閉じる(&W)"),
    C(17, CMD_CTXTAB_CLOSE_LEFT, P::kPopupTab, "このタブより左を閉じる(&L)"),
    C(17, CMD_CTXTAB_CLOSE_RIGHT, P::kPopupTab, "このタブより右を閉じる(&R)"),
    C(17, CMD_CTXTAB_CLOSE_CONTAINED, P::kPopupTab, "このフォルダに含まれるフォルダを閉じる(&I)"),
    C(17, CMD_CTXTAB_CLOSE_ABOVE, P::kPopupTab, "このフォルダより上の階層を閉じる(&U)"),
    C(17, CMD_CTXTAB_LOCK, P::kPopupTab, "タブロック(&K)"),
    C(17, CMD_CTXTAB_FOLDER_LOCK, P::kPopupTab, "フォルダロック(&O)"),
};
// kCommandListRows serves as the bounds check and as the base of the popup row calculation, so a
// row added or removed without changing the constant stops the build here instead of shifting
// those indexes.
static_assert(std::size(kRows) == kCommandListRows);

// Both ends belong to the range, so a single command is written with first equal to last.
struct Range {
  uint32_t first, last;
};
// The same inclusive bounds as Range, with the group that every id between them receives.
struct GroupRange {
  uint32_t first, last;
  CommandGroup group;
};

using G = CommandGroup;
// The ranges follow the numeric order of the command ids, not the order of the menus, which is why
// one menu's commands are spread over several entries. An id between two ends gets the group
// without being named here, so a new command numbered inside a range joins that group silently,
// and one outside all of them has no group until it gets an entry. The scan stops at the first
// match, so if two ranges overlapped, the earlier one would decide.
constexpr GroupRange kGroups[] = {
    {CMD_ABOUT, CMD_ABOUT, G::kHelp},
    {CMD_HELP, CMD_HELP, G::kHelp},
    {CMD_KEY_HELP, CMD_KEY_HELP, G::kHelp},

    {CMD_CLOSE_ALL_INSTANCES, CMD_CLOSE_ALL_INSTANCES, G::kFile},
    {CMD_CLOSE_WINDOW, CMD_CLOSE_WINDOW, G::kFile},
    {CMD_NEW_FOLDER, CMD_PROPERTIES, G::kFile},
    {CMD_OPEN_IN_QM, CMD_SHARE, G::kFile},
    {CMD_CHANGE_ATTRIBUTES, CMD_CHANGE_DATES, G::kFile},
    {CMD_SEARCH, CMD_SEARCH, G::kFile},
    {CMD_OPEN_TEMPLATES_FOLDER, CMD_OPEN_TEMPLATES_FOLDER, G::kFile},
    {CMD_EXPORT_FILE_LIST, CMD_NAMES_TO_UPPER, G::kFile},
    {CMD_ARCHIVE_CREATE, CMD_ARCHIVE_TO_SFX, G::kFile},
    {CMD_OPEN_OTHER_WAY, CMD_OPEN_OTHER_WAY, G::kFile},
    {CMD_NEW_FILE, CMD_NEW_FILE, G::kFile},
    {CMD_SFX_CHECK, CMD_SFX_CHECK, G::kFile},
    {CMD_FILE_PROPERTIES, CMD_FILE_PROPERTIES, G::kFile},

    {CMD_VIEW_LARGE_ICONS, CMD_VIEW_DETAILS, G::kView},
    {CMD_REFRESH, CMD_REFRESH, G::kView},
    {CMD_GO_UP, CMD_GO_ROOT, G::kView},
    {CMD_BROWSE_FOLDER, CMD_BROWSE_FOLDER, G::kView},
    {CMD_SORT_BY_NAME, CMD_SORT_BY_SIZE, G::kView},
    {CMD_SELECT_DRIVE, CMD_SELECT_DRIVE, G::kView},
    {CMD_SWAP_PANES, CMD_SWITCH_PANE, G::kView},
    {CMD_FILTER, CMD_FILTER, G::kView},
    {CMD_SORT_BY_ATTRIBUTES, CMD_SORT_BY_ATTRIBUTES, G::kView},
    {CMD_ADDRESS_BAR, CMD_GO_FORWARD, G::kView},
    {CMD_FIT_COLUMNS, CMD_FIT_COLUMNS, G::kView},
    {CMD_STANDARD_COLUMNS, CMD_ALWAYS_ON_TOP, G::kView},
    {CMD_SPLIT_TOP_BOTTOM, CMD_SPLIT_TOP_BOTTOM, G::kView},

    {CMD_CUT, CMD_INVERT_SELECTION, G::kEdit},
    {CMD_PASTE_SHORTCUT, CMD_PASTE_SHORTCUT, G::kEdit},
    {CMD_CLIP_FOLDER_PATH, CMD_CLIP_ALL_PATHS, G::kEdit},
    {CMD_COPY_TO_SUB_PANE, CMD_MOVE_TO_SUB_PANE, G::kEdit},
    {CMD_UNDO, CMD_UNDO_SELECTED, G::kEdit},

    {CMD_TAB_CLOSE, CMD_TAB_STYLE_FLAT_BUTTONS, G::kTabCurrent},
    {CMD_TAB_CLOSE_ALL, CMD_TAB_CLOSE_ALL, G::kTabCurrent},
    {CMD_TAB_SORT, CMD_TAB_SORT, G::kTabCurrent},
    {CMD_TAB_CLOSE_LEFT, CMD_TAB_CLOSE_ABOVE, G::kTabCurrent},
    {CMD_TAB_MOVE_RIGHT, CMD_TAB_MOVE_LEFT, G::kTabCurrent},
    {CMD_TAB_LOCK, CMD_TAB_LOCK, G::kTabCurrent},
    {CMD_TAB_FOLDER_LOCK, CMD_TAB_FOLDER_LOCK, G::kTabCurrent},

    {CMD_FAVORITES_ADD, CMD_FAVORITES_OPEN_FOLDER, G::kFavorites},
    {CMD_FAVORITES_NEW_GROUP, CMD_FAVORITES_NEW_GROUP, G::kFavorites},

    {CMD_NETWORK_CONNECT, CMD_NETWORK_DISCONNECT, G::kTools},
    {CMD_OPTIONS, CMD_OPTIONS, G::kTools},
    {CMD_COMMAND_PROMPT, CMD_COMMAND_PROMPT, G::kTools},
    {CMD_KEY_SETTINGS, CMD_KEY_SETTINGS, G::kTools},
    {CMD_VIEWER, CMD_VIEWER, G::kTools},
    {CMD_RECYCLE_EMPTY, CMD_TRASH_RESTORE_ALL, G::kTools},
    {CMD_RECYCLE_EMPTY_ALL, CMD_RECYCLE_EMPTY_ALL, G::kTools},
    {CMD_UPDATE_CHECK_QM, CMD_UPDATE_CHECK_CALDIX, G::kTools},
    {CMD_PURGE_UNUSED_DATA, CMD_PURGE_UNUSED_DATA, G::kTools},

    {CMD_CTXTAB_CLOSE, CMD_CTXTAB_CLOSE_OTHERS, G::kTabContext},
    {CMD_CTXTAB_CLOSE_CONTAINED, CMD_CTXTAB_CLOSE_RIGHT, G::kTabContext},
    {CMD_CTXTAB_COPY_PATH, CMD_CTXTAB_COPY_PATH, G::kTabContext},
    {CMD_CTXTAB_MOVE_LEFT, CMD_CTXTAB_MOVE_RIGHT, G::kTabContext},
    {CMD_CTXTAB_LOCK, CMD_CTXTAB_LOCK, G::kTabContext},
    {CMD_CTXTAB_FOLDER_LOCK, CMD_CTXTAB_FOLDER_LOCK, G::kTabContext},

    {CMD_RESTORE_WINDOW, CMD_RESTORE_ALL, G::kRestore},
    {CMD_MINIMISE_ALL, CMD_MINIMISE_ALL, G::kMinimiseAll},

    {CMD_KEY_FOCUS_FILTER, CMD_KEY_DESELECT_ALL, G::kKeyOnly},
    {CMD_KEY_DELETE_DIRECTLY, CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM, G::kKeyOnly},
    {CMD_KEY_SELECT_AND_NEXT, CMD_KEY_SELECT_AND_NEXT, G::kKeyOnly},
    {CMD_KEY_OPEN_IN_SUB_PANE, CMD_KEY_OPEN_IN_SUB_PANE, G::kKeyOnly},
    {CMD_KEY_TAB_MENU, CMD_KEY_TAB_MENU, G::kKeyOnly},
    {CMD_KEY_NEW_ITEM_MENU, CMD_KEY_NEW_ITEM_MENU, G::kKeyOnly},
    {CMD_KEY_FOCUS_ADDRESS_BAR, CMD_KEY_FOCUS_ADDRESS_BAR, G::kKeyOnly},
    {CMD_KEY_UP_OPPOSITE, CMD_KEY_UP_OPPOSITE, G::kKeyOnly},
    {CMD_KEY_CURSOR_UP, CMD_KEY_LAST, G::kKeyOnly},
    {CMD_KEY_CONTEXT_MENU, CMD_KEY_CONTEXT_MENU, G::kKeyOnly},

    {CMD_PANE_CLOSE_MAIN, CMD_PANE_CLOSE_MAIN, G::kPaneClose},
    {CMD_PANE_CLOSE_SUB, CMD_PANE_CLOSE_SUB, G::kPaneClose},
};

// The commands a shell context menu may carry besides the shell's own: the ones that make
// sense on the items or the folder it was opened for.
constexpr Range kProgramCommands[] = {
    {CMD_VIEW_LARGE_ICONS, CMD_VIEW_DETAILS},
    {CMD_COPY_TO_FOLDER, CMD_TAB_STYLE_FLAT_BUTTONS},
    {CMD_NEW_FOLDER, CMD_RENAME},
    {CMD_PASTE_SHORTCUT, CMD_GO_ROOT},
    {CMD_BROWSE_FOLDER, CMD_BROWSE_FOLDER},
    {CMD_FAVORITES_ADD, CMD_FAVORITES_OPEN_FOLDER},
    {CMD_SORT_BY_NAME, CMD_SELECT_DRIVE},
    {CMD_SWAP_PANES, CMD_OPEN},
    {CMD_CHANGE_ATTRIBUTES, CMD_CTXTAB_CLOSE_OTHERS},
    {CMD_TAB_SORT, CMD_TAB_SORT},
    {CMD_FILTER, CMD_FILTER},
    {CMD_SORT_BY_ATTRIBUTES, CMD_OPEN_TEMPLATES_FOLDER},
    {CMD_FAVORITES_NEW_GROUP, CMD_FAVORITES_NEW_GROUP},
    {CMD_COMMAND_PROMPT, CMD_COMMAND_PROMPT},
    {CMD_CTXTAB_CLOSE_CONTAINED, CMD_NAMES_TO_UPPER},
    {CMD_KEY_SETTINGS, CMD_VIEWER},
    {CMD_OPEN_OTHER_WAY, CMD_NEW_FILE},
    {CMD_SFX_CHECK, CMD_FILE_PROPERTIES},
    {CMD_COPY_TO_SUB_PANE, CMD_MOVE_TO_SUB_PANE},
    {CMD_ALWAYS_ON_TOP, CMD_ALWAYS_ON_TOP},
    {CMD_CTXTAB_LOCK, CMD_TAB_FOLDER_LOCK},
    {CMD_SPLIT_TOP_BOTTOM, CMD_SPLIT_TOP_BOTTOM},
    {CMD_UPDATE_CHECK_QM, CMD_UPDATE_CHECK_CALDIX},
    {CMD_PURGE_UNUSED_DATA, CMD_PURGE_UNUSED_DATA},
};

// n-th entry of a run-time menu, counted from 1.
bool InRunTimeRange(uint32_t id, uint32_t base, uint32_t count) {
  // The base itself is not an entry. With a base of 1000 and a count of 3, the ids 1001 to 1003
  // match; with a count of 0 nothing does. The first test must stay in front, since for an id
  // below the base the unsigned subtraction would wrap to a huge number. Comparing the difference
  // also avoids the sum base + count, which could overflow.
  return id > base && id - base <= count;
}

}  // namespace

// The span covers a static table and stays valid for the whole run. It includes the leading kNone
// entry, which has no resource and no path, so code that walks the menus has to pass over it.
std::span<const MenuPlaceInfo> MenuPlaces() { return kPlaces; }

// Finds the entry by comparing the place value, so the table need not follow the order of the
// enum. The path would not do as a key: kTools and kToolsAdded share the same resource, path and
// caption and differ only in their place.
const MenuPlaceInfo& MenuPlaceOf(MenuPlace place) {
  for (const MenuPlaceInfo& info : kPlaces) {
    if (info.place == place) return info;
  }
  // An unlisted place gets the kNone entry, so the reference returned is always valid. This relies
  // on kNone staying first in the table.
  return kPlaces[0];
}

// Headings are included, and a position in this span is the index that ListRowCaptionSource
// expects.
std::span<const CommandListRow> CommandList() { return kRows; }

// The caption for CMD_OPEN_OTHER_WAY changes with the settings, so it is chosen here for whoever
// needs the text, CommandCaptionSource among them.
uint16_t OpenOtherWayCaptionString(uint32_t flag) {
  // Only bit 0x4 counts: a flag of 0x5 gives the new-tab caption, 0x3 the same-tab one. The fixed
  // text in kRows corresponds to the case where the bit is clear.
  return (flag & 0x4) ? kStringOpenInNewTab : kStringOpenInSameTab;
}

// Says where a caption is to be read, without loading it. The exceptions are tested before the
// menus, because for them the text must come from a string even if a menu has an item with that
// id.
CaptionSource CommandCaptionSource(CommandId id, bool from_popup_menu, uint32_t flag,
                                   bool nt_family) {
  // The setting decides this caption, so the popup argument plays no part.
  if (id == CMD_OPEN_OTHER_WAY) return {CaptionSource::kString, OpenOtherWayCaptionString(flag)};
  // Only systems outside the NT family take the replacement string; on NT the command goes on to
  // its normal menu caption.
  if (id == CMD_COMMAND_PROMPT && !nt_family) return {CaptionSource::kString, kStringMsDosPrompt};
  // For this whole id range the string number is the command id itself, so a command added inside
  // it needs a string under the same number. The test precedes the menu choice, so it also holds
  // for a row that counts as a popup row.
  if (id >= CMD_KEY_FOCUS_FILTER && id <= CMD_KEY_CONTEXT_MENU) return {CaptionSource::kString, id};
  // Here the id is the command whose item is to be looked up in the chosen menu, not a string
  // number.
  return {from_popup_menu ? CaptionSource::kPopupMenu : CaptionSource::kMainMenu, id};
}

// Turns a position in the command list into a caption source. Headings are settled here; commands
// are passed on to CommandCaptionSource, with the popup choice worked out from the row's position.
CaptionSource ListRowCaptionSource(size_t index, uint32_t flag, bool nt_family) {
  // An index past the end yields string number 0 instead of reading beyond the table.
  if (index >= kCommandListRows) return {CaptionSource::kString, 0};
  const CommandListRow& row = kRows[index];
  // H already stored a string number in the id, so it is used as it is. Passing it on as a command
  // could match one of the command tests by accident.
  if (row.heading) return {CaptionSource::kString, row.id};
  // The rows at the end of the list are the popup ones. If there were 100 rows and 8 popup rows,
  // indexes 92 to 99 would read the popup menus and 0 to 91 the main menu, apart from the
  // exceptions made in CommandCaptionSource.
  return CommandCaptionSource(row.id, index >= kCommandListRows - kCommandListPopupRows, flag,
                              nt_family);
}

// Reduces a menu caption to plain list text: one leading space, no ampersands, and nothing from
// the first opening parenthesis on. "Open(&O)..." becomes " Open", losing the access key and the
// dots after it, and "A&B" becomes " AB". Empty text gives just the space. The caller supplies the
// lead-byte test, which must suit the code page of the text.
std::string ListCaption(std::string_view text, bool (*is_lead_byte)(unsigned char)) {
  std::string out = " ";
  for (size_t i = 0; i < text.size();) {
    // A two-byte character is copied whole, so its second byte is not examined by itself. In some
    // code pages that byte can also look like a lead byte, and would then swallow the character
    // after it, perhaps the parenthesis that ends the caption. A lead byte at the very end has no
    // partner and is handled as a single byte, which keeps the read within the text.
    const bool pair = is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    if (pair) {
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (text[i] == '(') break;
    if (text[i] != '&') out.push_back(text[i]);
    ++i;
  }
  return out;
}

// `templates` and `favorites` are the numbers of entries the run-time menus hold at present. An id
// beyond those counts is not taken as an entry and has to match a fixed range or end up as kNone.
CommandGroup CommandGroupOf(uint32_t id, uint32_t templates, uint32_t favorites) {
  if (InRunTimeRange(id, CMD_TEMPLATE_BASE, templates)) return G::kTemplate;
  // Entries of the favourites menu share their group with the fixed favourites commands in
  // kGroups, so a handler for that group receives both kinds and must tell them apart by id.
  if (InRunTimeRange(id, CMD_FAVORITE_BASE, favorites)) return G::kFavorites;
  for (const GroupRange& r : kGroups) {
    if (id >= r.first && id <= r.last) return r.group;
  }
  return G::kNone;
}

// Uses the same run-time ranges as CommandGroupOf but its own table of fixed ids. The two tables
// are independent: having a group does not make a command acceptable here, so a new command has to
// be considered for both.
bool IsProgramCommand(uint32_t id, uint32_t templates, uint32_t favorites) {
  if (InRunTimeRange(id, CMD_TEMPLATE_BASE, templates)) return true;
  if (InRunTimeRange(id, CMD_FAVORITE_BASE, favorites)) return true;
  // The answer is only yes or no, so the order of these ranges, unlike that of kGroups, has no
  // effect on the result.
  for (const Range& r : kProgramCommands) {
    if (id >= r.first && id <= r.last) return true;
  }
  return false;
}

}  // namespace qm
