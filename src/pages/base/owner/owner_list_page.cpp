/*
 * Shows the firm's staff page by page and reloads from the start after anything that can change
 * the list. The search text lives in m_search, which loadPageData sends with each page, so a new
 * search only stores the text and calls loadListData. Adding and editing both go through
 * OwnerInfoPage, whose answer of true means something was saved. A long press opens a sheet that
 * leads to deleteOwner or shareNotice.
 */
#include "pages/base/owner/owner_list_page.h"

#include "model/owner_model.h"
#include "pages/base/owner/owner_info_page.h"
#include "platform/wechat.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/value_sheet.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSearchGlyph = 0xE77C;
constexpr int kArrowGlyph = 0xE70C;
constexpr int kMaxSearch = 20;

// The entries of the long-press sheet after its heading.
enum SheetEntry
{
    kHeading = 0,
    kDelete = 1,
    kNotice = 2,
};

} // namespace

OwnerListPage::OwnerListPage(QWidget *parent) : ListPageState(parent)
{
    setObjectName(QStringLiteral("OwnerListPage"));
    pageSize = kPageSize;
}

// The name fills the first %s and the account the second; a missing one becomes an empty text.
QString OwnerListPage::noticeText(const OwnerData &owner)
{
    return ttArgs(QStringLiteral("hi，%s，你的账号已经开通，请到APP应用市场下载【栎川进销存】进行安装使用，登录账号为你的手机号%s，密码自行设定。谢谢！"),
                  {owner.name.value_or(QString()), owner.code.value_or(QString())});
}

// Goes by the account, not by the login flag: a member who has an account but may not log in still
// shows it.
QString OwnerListPage::accountLine(const OwnerData &owner)
{
    if (!owner.code)
        return tt(QStringLiteral("业务员"));
    return tt(QStringLiteral("登录账号")) + tt(QStringLiteral("：")) + *owner.code;
}

QWidget *OwnerListPage::title()
{
    return videoTitle(tt(QStringLiteral("员工管理")), {.id = kModule}, 2, {}, QStringLiteral("ownerListVideo"));
}

QList<QWidget *> OwnerListPage::buildHeaderActions()
{
    // The callbacks hold a QPointer instead of this, so a press that arrives after the page is
    // gone does nothing.
    const QPointer<OwnerListPage> self(this);
    ExIconButton::Params sp;
    sp.icon = kSearchGlyph;
    sp.iconSize = 22;
    sp.onPressed = [self] {
        if (self)
            self->askSearch(); // not awaited
    };
    auto *search = new ExIconButton(std::move(sp));
    search->setObjectName(QStringLiteral("ownerListSearch"));

    ExButton::Params ap;
    ap.text = tt(QStringLiteral("新增"));
    ap.style = TST::normalPrimaryBold();
    ap.padding = QMargins(8, 4, 8, 4);
    ap.borderColor = QColor(Qt::transparent);
    ap.onPressed = [self] {
        if (self)
            self->addOwner(); // not awaited
    };
    auto *add = new ExButton(std::move(ap));
    add->setObjectName(QStringLiteral("ownerListAdd"));
    return {search, add};
}

QWidget *OwnerListPage::buildListHead()
{
    auto *note = plainLabel(
        QStringLiteral("  ") +
            tt(QStringLiteral("用于设定本系统的业务员、操作员及权限等, 右上角新增, 点击进行修改,长按删除")),
        12, currentTheme().page.secondaryText);
    note->setObjectName(QStringLiteral("ownerListNote"));
    note->setWordWrap(true);
    note->setContentsMargins(15, 8, 15, 8);
    return note;
}

QCoro::Task<std::optional<QList<OwnerData>>> OwnerListPage::loadPageData(int page)
{
    OwnerModel::ListArgs args;
    args.page = page;
    args.pageSize = pageSize;
    // Sent with every page, so scrolling on stays within the same search.
    args.q = m_search;
    co_return co_await OwnerModel::loadList(args);
}

QWidget *OwnerListPage::buildListItem(int, const OwnerData &row)
{
    const PageStyle &st = currentTheme().page;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("ownerRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 10, 10, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = plainLabel(row.name.value_or(QString()), 15, st.text, QFont::Bold);
    name->setObjectName(QStringLiteral("ownerRowName"));
    texts->addWidget(name);
    auto *account = plainLabel(accountLine(row), 12, st.secondaryText);
    account->setObjectName(QStringLiteral("ownerRowAccount"));
    texts->addWidget(account);
    // The stretch gives the texts all spare width and keeps the arrow at the right edge.
    line->addLayout(texts, 1);
    auto *arrow = new QLabel(IconFont::glyph(kArrowGlyph));
    arrow->setFont(IconFont::font(16));
    QPalette pal = arrow->palette();
    pal.setColor(QPalette::WindowText, st.secondaryText);
    arrow->setPalette(pal);
    line->addWidget(arrow);
    return item;
}

QCoro::Task<void> OwnerListPage::askSearch()
{
    const QPointer<OwnerListPage> self(this);
    InputDialogArgs args;
    args.autoSelection = false;
    args.maxLength = kMaxSearch;
    args.textAlign = Qt::AlignHCenter;
    args.iniValue = m_search;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入员工名或手机号等")), std::move(args));
    // A dismissed dialog gives no value and leaves the search as it was. A confirmed empty text is
    // a value, so it replaces the old search and reloads.
    if (!self || !text)
        co_return;
    // Stored before the reload, because loadPageData reads it from here.
    m_search = *text;
    loadListData(true); // not awaited
}

QCoro::Task<void> OwnerListPage::addOwner()
{
    const QPointer<OwnerListPage> self(this);
    const QVariant answer = co_await Routes::inst().to<OwnerInfoPage>({});
    // The type is tested first since QVariant turns other types into a bool too, such as a number
    // other than 0. Leaving the editor without a save gives no bool and the list stays as it is.
    if (self && answer.typeId() == QMetaType::Bool && answer.toBool())
        loadListData(true); // not awaited
}

// Takes the record by value: onPressedItem does not wait for the coroutine, so a reference to the
// row could end before the editor closes.
QCoro::Task<void> OwnerListPage::openOwner(OwnerData owner)
{
    const QPointer<OwnerListPage> self(this);
    const QVariant answer = co_await Routes::inst().to<OwnerInfoPage>({.owner = std::move(owner)});
    if (self && answer.typeId() == QMetaType::Bool && answer.toBool())
        loadListData(true); // not awaited
}

void OwnerListPage::onPressedItem(const OwnerData &row)
{
    openOwner(row); // not awaited
}

// The sheet holds the delete entry and, for a member who may log in, the notice; someone without
// login has no account to be told about.
QCoro::Task<void> OwnerListPage::onLongPressItem(const OwnerData &row)
{
    // The firm's main account stays.
    if (row.sys.value_or(false))
        co_return;
    const QPointer<OwnerListPage> self(this);
    ValueSheetArgs args;
    args.heading = chosenHeading(row.name.value_or(QString()), true);
    args.headingName = QStringLiteral("ownerMenu%1").arg(kHeading);
    args.look = ValueSheetLook::listed;
    args.entries = {{tt(QStringLiteral("删除此员工")), QStringLiteral("ownerMenu%1").arg(kDelete), kDelete}};
    if (row.login.value_or(false))
        args.entries << ValueSheetEntry{tt(QStringLiteral("发微信告知账号开通")), QStringLiteral("ownerMenu%1").arg(kNotice),
                                        kNotice};
    const QVariant answer = co_await showValueSheet(std::move(args));
    // An invalid answer means the sheet was closed without a choice. It has to be caught before
    // toInt, which would turn it into 0.
    if (!self || !answer.isValid())
        co_return;
    const int picked = answer.toInt();
    if (picked == kDelete)
        co_await deleteOwner(row);
    else if (picked == kNotice)
        shareNotice(row);
}

QCoro::Task<void> OwnerListPage::deleteOwner(OwnerData owner)
{
    const QPointer<OwnerListPage> self(this);
    // A record without an id cannot be named to the server, so nothing is sent.
    if (!owner.id)
        co_return;
    // A refusal is the request layer's toast; the row stays.
    const bool deleted = co_await OwnerModel::deleteData(*owner.id);
    if (self && deleted)
        loadListData(true); // not awaited
}

void OwnerListPage::shareNotice(const OwnerData &owner)
{
    const QString text = noticeText(owner);
    // The one text fills title, description and content alike. Any result other than ok ends in
    // the toast.
    if (!WeChat::instance().shareText({.title = text, .description = text, .content = text}).ok())
        uiToast(tt(QStringLiteral("分享微信失败，请确认微信已安装或已打开")));
}
