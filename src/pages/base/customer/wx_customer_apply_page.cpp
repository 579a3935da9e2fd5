/*
 * Lists the visitors who applied for access to the shop and lets the user refuse, admit or bind
 * them. m_tab drives the page: through shownState it sets the state asked for in a request and
 * whether the note is shown. The footer of a card offers the actions, and admit ends in bind or
 * reply once the user agrees. Both send their change and, when it succeeds, reload the list, so a
 * card is not edited in place. Callbacks and coroutines hold the page by QPointer, since it may
 * close before they go on.
 */
#include "pages/base/customer/wx_customer_apply_page.h"

#include "model/cust_info_model.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "network/api_request.h"
#include "pages/base/customer/customer_info_page.h"
#include "platform/file_opener.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/media/load_image.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The tabs in their order, with the state each lists.
constexpr qint64 kTabStates[] = {WxCustomerApplyPage::kNew, WxCustomerApplyPage::kRefused,
                                 WxCustomerApplyPage::kAdmitted};
constexpr int kAvatar = 80;
constexpr int kButtonHeight = 22;
constexpr int kRefusedGlyph = ClickItem::kClearGlyph;

// A function and not a constant, so that the colour is read from the theme in force at the call.
QColor grey()
{
    return currentTheme().page.secondaryText;
}

QWidget *avatar(const QString &url)
{
    // Without an address no network image is set up. Both branches give the widget the same object
    // name, so a lookup by name finds either.
    if (url.isEmpty()) {
        auto *placeholder = new LoadAssetImage(QStringLiteral("none_cust"), kAvatar, kAvatar);
        placeholder->setFixedSize(kAvatar, kAvatar);
        placeholder->setObjectName(QStringLiteral("applyAvatar"));
        return placeholder;
    }
    LoadImageArgs a;
    a.path = url;
    a.source = ImgSource::net;
    a.width = kAvatar;
    a.height = kAvatar;
    a.cosStyle = kThumbSuffix;
    // Half the side makes the square a circle: 80 / 2.0 = 40.
    a.borderRadius = CornerRadii::all(kAvatar / 2.0);
    auto *image = new LoadImage(std::move(a));
    image->setObjectName(QStringLiteral("applyAvatar"));
    return image;
}

} // namespace

WxCustomerApplyPage::WxCustomerApplyPage()
{
    setObjectName(QStringLiteral("WxCustomerApplyPage"));
    // A shop that lets new visitors in without asking has nothing new to show first.
    const std::optional<qint64> in = Firm::mallConfig ? Firm::mallConfig->newCustIn.optional() : std::nullopt;
    // Index 2 is the admitted tab in kTabStates. A missing shop configuration or a missing value
    // leaves m_tab as it was; just an explicit 0 moves it.
    if (in && *in == 0)
        m_tab = 2;
    // A factory, so the label is built, with the text and colour of that moment, when it is asked
    // for.
    emptyWidget = [] { return plainLabel(tt(QStringLiteral("暂无数据")), 13, grey()); };
}

qint64 WxCustomerApplyPage::shownState() const
{
    // m_tab indexes the array unchecked, so it has to stay within 0 to 2; selectTab keeps to that.
    return kTabStates[m_tab];
}

QWidget *WxCustomerApplyPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("商城访客管理")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

void WxCustomerApplyPage::selectTab(int index)
{
    // The bound 2 is the last index of kTabStates and of the titles in buildListHead; a further
    // tab means changing all three together.
    if (index < 0 || index > 2)
        return;
    // m_tab has to be set first, because both the rebuilt head and the new request read it through
    // shownState. The old rows are cleared before the load so that they do not stand under the new
    // tab while it runs.
    m_tab = index;
    listData.clear();
    listProvider->notifyListeners();
    rebuild();
    loadListData(true); // not awaited
}

QWidget *WxCustomerApplyPage::buildListHead()
{
    auto *head = new QWidget;
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    TextTabBar::Params p;
    // The order must match kTabStates, since the index of a title goes straight to selectTab and
    // from there into that array.
    p.titles = {tt(QStringLiteral("新的申请")), tt(QStringLiteral("已拒绝")), tt(QStringLiteral("已通过"))};
    // Selecting a tab rebuilds the page, so a newly built bar has to start on the current one.
    p.initialIndex = m_tab;
    p.alignment = Qt::AlignCenter;
    const QPointer<WxCustomerApplyPage> self(this);
    p.onChange = [self](int index) {
        if (self)
            self->selectTab(index);
    };
    auto *tabs = new TextTabBar(std::move(p));
    tabs->setObjectName(QStringLiteral("applyTabs"));
    column->addWidget(tabs);
    // The note explains registering and binding, which matter for new applications; the other tabs
    // get a small gap instead.
    if (shownState() == kNew) {
        auto *note = plainLabel(tt(QStringLiteral("提示\n1、注册新客，绑定老客都将允许客户访问小程序商城。\n2、绑定需设定客户货品的默认报价类型。")),
                                12, grey());
        note->setObjectName(QStringLiteral("applyNote"));
        note->setWordWrap(true);
        note->setContentsMargins(15, 8, 15, 8);
        column->addWidget(note);
    } else {
        column->addSpacing(8);
    }
    return head;
}

QCoro::Task<std::optional<QList<CustomerApplyData>>> WxCustomerApplyPage::loadPageData(int page)
{
    Json query{{"page", page}, {"page_size", pageSize}, {"reply", shownState()}};
    const auto answer =
        co_await apiRequest<CustomerApplyEntity>(Method::GET, QStringLiteral("mina/apply/list"), std::move(query));
    // A failed request answers an empty list and not nullopt, so to the caller it equals a page
    // without rows.
    if (!answer.ok)
        co_return QList<CustomerApplyData>{};
    co_return dataList(answer);
}

QWidget *WxCustomerApplyPage::buildListItem(int, const CustomerApplyData &row)
{
    const PageStyle &st = currentTheme().page;
    const QColor primary = currentTheme().primary;
    const QPointer<WxCustomerApplyPage> self(this);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("applyCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(15, 12, 15, 12);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(avatar(row.avatarUrl.value_or(QString())), 0, Qt::AlignTop);
    auto *info = new QVBoxLayout;
    info->setSpacing(4);
    const QString nick = row.nickName.value_or(QString());
    // A missing nickname and an empty one are treated alike and show the word for visitor.
    auto *name = plainLabel(nick.isEmpty() ? tt(QStringLiteral("访客")) : nick, 15, st.text, QFont::Bold);
    name->setObjectName(QStringLiteral("applyName"));
    info->addWidget(name);
    const QString tel = row.tel.value_or(QString());
    auto *phone = plainLabel(tel, 13, st.text);
    phone->setObjectName(QStringLiteral("applyTel"));
    info->addWidget(phone);
    // With its day: a reply time of the day alone says nothing in a queue that spans days.
    const Result<QString> time = timeStrToDateTime(row.replyTime.value_or(QString()));
    // When the time cannot be parsed the label stays in the card, but empty.
    auto *when = plainLabel(time ? time.value() : QString(), 12, grey());
    when->setObjectName(QStringLiteral("applyTime"));
    info->addWidget(when);
    // Takes up the height left beside the avatar, so the lines stay together at the top.
    info->addStretch(1);
    top->addLayout(info, 1);
    if (!tel.isEmpty()) {
        ExIconButton::Params cp;
        cp.text = plainLabel(tt(QStringLiteral("拨打")), 13, primary);
        cp.height = kButtonHeight;
        // The number is captured by value, so the call depends neither on the row nor on the page
        // still being there.
        cp.onPressed = [tel] {
            // The system's dialler, where the system has one for "tel:" links; nothing otherwise.
            FileOpener::instance().open(telUrl(tel));
        };
        auto *callButton = new ExIconButton(std::move(cp));
        callButton->setObjectName(QStringLiteral("applyCall"));
        top->addWidget(callButton, 0, Qt::AlignTop);
    }
    column->addLayout(top);

    const QString message = row.message.value_or(QString());
    if (!message.isEmpty()) {
        auto *line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(plainLabel(tt(QStringLiteral("留言")) + tt(QStringLiteral("：")), 13, st.text), 0,
                        Qt::AlignTop);
        // A missing reply counts as 0. The message is set in the primary colour until the visitor
        // is admitted, and in the plain text colour from then on.
        const bool admitted = row.reply.value_or(0) == kAdmitted;
        auto *text = plainLabel(message, 13, admitted ? st.text : primary);
        text->setObjectName(QStringLiteral("applyMessage"));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    // buildFooter answers nullptr when there is nothing to offer, and the card then ends without a
    // footer.
    if (QWidget *footer = buildFooter(row))
        column->addWidget(footer);
    return card;
}

QWidget *WxCustomerApplyPage::buildFooter(const CustomerApplyData &row)
{
    const PageStyle &st = currentTheme().page;
    const QColor primary = currentTheme().primary;
    const QPointer<WxCustomerApplyPage> self(this);
    // A missing id and 0 both mean that no customer is linked yet. This is tested before the
    // phone, so a linked applicant gets the way to the customer record even without a number.
    const qint64 tpId = row.tpId.value_or(0);
    if (tpId != 0) {
        auto *footer = new ClickArea([self, tpId] {
            if (self)
                self->openCustomer(tpId); // not awaited
        });
        footer->setObjectName(QStringLiteral("applyDetail"));
        footer->setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(footer);
        line->setContentsMargins(0, 4, 0, 0);
        line->addWidget(plainLabel(tt(QStringLiteral("已注册")), 13, grey()));
        line->addStretch(1);
        line->addWidget(plainLabel(tt(QStringLiteral("查看详情")), 13, primary));
        line->addWidget(plainLabel(QStringLiteral("›"), 16, primary));
        return footer;
    }
    // Without any phone there is nothing to admit or refuse from here.
    if (!row.tel)
        return nullptr;
    // The test above stops an absent phone alone; one that is present but empty still gets both
    // buttons, and admit has a question of its own for it.
    auto *footer = new QWidget;
    auto *line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 4, 0, 0);
    line->setSpacing(12);
    line->addStretch(1);
    // A refused application keeps its refuse button, marked by icon, colour and border, because
    // pressing it again sends the refusal again. The admit button stays as well, so a refusal can
    // be turned round.
    const bool refused = row.reply.value_or(0) == kRefused;
    ExIconButton::Params rp;
    if (refused)
        rp.icon = kRefusedGlyph;
    rp.iconSize = 14;
    rp.color = refused ? primary : st.text;
    rp.text = plainLabel(refused ? tt(QStringLiteral("已拒绝")) : tt(QStringLiteral("拒绝")), 13,
                         refused ? primary : st.text);
    rp.padding = QMargins(10, 4, 10, 4);
    rp.height = kButtonHeight;
    rp.borderColor = refused ? primary : grey();
    // The closures own a copy of the application, since the row is a reference into a list that a
    // tab change or a reload replaces while the buttons may still exist.
    const CustomerApplyData apply = row;
    rp.onPressed = [self, apply] {
        if (self)
            self->refuse(apply);
    };
    auto *refuseButton = new ExIconButton(std::move(rp));
    refuseButton->setObjectName(QStringLiteral("applyRefuse"));
    line->addWidget(refuseButton);
    ExIconButton::Params ap;
    ap.text = plainLabel(tt(QStringLiteral("允许")), 13, Qt::white);
    ap.padding = QMargins(10, 4, 10, 4);
    ap.height = kButtonHeight;
    ap.backgroundColor = primary;
    ap.onPressed = [self, apply] {
        if (self)
            self->admit(apply); // not awaited
    };
    auto *admitButton = new ExIconButton(std::move(ap));
    admitButton->setObjectName(QStringLiteral("applyAdmit"));
    line->addWidget(admitButton);
    return footer;
}

void WxCustomerApplyPage::refuse(const CustomerApplyData &apply)
{
    // Sent again for an application already refused: the shop tells the visitor once more.
    reply(apply.openId.value_or(QString()), kRefused); // not awaited
}

QCoro::Task<void> WxCustomerApplyPage::admit(CustomerApplyData apply)
{
    // apply is taken by value for the same reason: the closure that started this may be destroyed
    // with its card while a question is open.
    const QPointer<WxCustomerApplyPage> self(this);
    const QString phone = apply.tel.value_or(QString());
    const QString openId = apply.openId.value_or(QString());
    // Looking for an existing customer needs a number, so without one the way leads straight to
    // the registration question.
    if (!phone.isEmpty()) {
        const std::optional<Json> found = co_await TpModel::searchBindTp(phone);
        if (!self)
            co_return;
        // Just an object with an integer id counts as a match: {"id": 12} asks about binding to
        // customer 12, while null, an object without id or the text "12" goes on to registration.
        // Checking the type first also keeps get from throwing.
        if (found && found->is_object() && found->contains("id") && (*found)["id"].is_number_integer()) {
            // A customer with this phone exists: the visitor can only be bound to it.
            const qint64 tpId = (*found)["id"].get<qint64>();
            const bool yes = co_await showConfirmDialog(
                ttArgs(QStringLiteral("系统发现有老客户【%s】与该申请手机号相同，是否绑定为此客户？"),
                       {jsonMemberText(*found, "name")}));
            if (self && yes)
                bind(openId, tpId); // not awaited
            // Declining the binding ends here as well and does not fall through to registering a
            // second customer with the same phone.
            co_return;
        }
    }
    const QString question = phone.isEmpty() ? tt(QStringLiteral("用户未提交手机号，确认进行注册码？"))
                                             : tt(QStringLiteral("确认允许该微信客户访问商城，并注册到客户资料中吗？"));
    const bool yes = co_await showConfirmDialog(question);
    // The page is checked again because it may have closed during the question; in that case
    // nothing is sent, even after a yes.
    if (self && yes)
        reply(openId, kAdmitted); // not awaited
}

QCoro::Task<void> WxCustomerApplyPage::reply(QString openId, qint64 state)
{
    const QPointer<WxCustomerApplyPage> self(this);
    // New shop customers get the shop's level; a refusal carries it as well.
    const std::optional<qint64> level =
        Firm::mallConfig ? Firm::mallConfig->newCustPriceLevel.optional() : std::nullopt;
    // toStdString gives UTF-8, the encoding the JSON library expects in its strings.
    Json body{{"open_id", openId.toStdString()}, {"reply", state}, {"level_id", jsonOf(level)}};
    const auto answer = co_await apiRequest<Json>(Method::PUT, QStringLiteral("mina/apply/reply"), Json::object(),
                                                  std::move(body));
    // After a failure the list stays as it is. After a success the reload fetches the rows of the
    // current tab, so an application whose state no longer matches drops out.
    if (self && answer.ok)
        loadListData(true); // not awaited
}

QCoro::Task<void> WxCustomerApplyPage::bind(QString openId, qint64 tpId)
{
    const QPointer<WxCustomerApplyPage> self(this);
    // Unlike reply, this sends neither a state nor a price level, just the visitor and the
    // existing customer to join.
    Json body{{"open_id", openId.toStdString()}, {"tp_id", tpId}};
    const auto answer =
        co_await apiRequest<Json>(Method::PUT, QStringLiteral("mina/apply/bind"), Json::object(), std::move(body));
    if (self && answer.ok)
        loadListData(true); // not awaited
}

QCoro::Task<void> WxCustomerApplyPage::openCustomer(qint64 tpId)
{
    const QPointer<WxCustomerApplyPage> self(this);
    const std::optional<CustomerData> customer = co_await CustInfoModel::loadCustomerInfo(tpId);
    // Nothing opens when the page has closed meanwhile or the customer could not be loaded; the
    // second test also guards the dereference below.
    if (!self || !customer)
        co_return;
    CustomerInfoPage::Args args;
    args.customer = *customer;
    args.continueAdding = true;
    co_await Routes::inst().to<CustomerInfoPage>(std::move(args));
}
