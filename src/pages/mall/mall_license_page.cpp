/*
 * Builds the form for the payment application, fills it from the stored record and sends it back
 * with its pictures. The texts, pictures and kind of business live in members and the widgets are
 * built from them, so a rebuild loses no input and send() reads no widget. While the data can be
 * edited, the head bar action and the bottom button both lead to uploadLicenseInfo(), which keeps
 * submissions apart and leaves the work to send(). The order there matters: check, ask, store the
 * pictures, post the record, and delete replaced pictures only after the server has accepted. A
 * record with state 1 locks the page.
 */
#include "pages/mall/mall_license_page.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "network/deploy_config.h"
#include "pages/home/block/block_parts.h"
#include "platform/file_opener.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/circle_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/field_card.h"
#include "widgets/check/check_box_list.h"
#include "widgets/editor/item_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/media/load_image.h"
#include "widgets/media/select_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kTickGlyph = 58906;
constexpr int kTitleWidth = 100;
constexpr double kSlotWidth = 120;
constexpr double kSlotHeight = 80;
const QColor kPendingGrey = QColor::fromRgba(0xFFCCCCCC);
const QColor kApprovedGreen = QColor::fromRgba(0xFF07C160);
const QString kFolder = QStringLiteral("license");
const QString kPath = QStringLiteral("sys/firm/license");

// The texts and sample image of one picture slot. buildCards() uses title and sample, send() the
// two messages.
struct PictureSetup
{
    QString title;
    QString sample;
    QString sampleExt;
    QString missing;      // empty: optional
    QString uploadFailed; // toast when the upload failed
};

// The two permit slots share one sample image, while each side of the ID card has its own. The
// texts are translated at each call, so nothing here is kept between builds.
PictureSetup pictureSetup(MallLicensePage::Picture p)
{
    const QString yyzz = QStringLiteral("other/yyzz");
    const QString webp = QStringLiteral("webp");
    const QString png = QStringLiteral("png");
    switch (p) {
    case MallLicensePage::LicensePicture:
        return {tt(QStringLiteral("营业执照\n原件彩色照片")), yyzz, webp, tt(QStringLiteral("请上传营业执照图片")),
                tt(QStringLiteral("营业执照图片上传失败！"))};
    case MallLicensePage::OtherPicture:
        return {tt(QStringLiteral("其他:(例如食品行业需提供卫生许可证等)")), yyzz, webp, QString(),
                tt(QStringLiteral("其他图片上传失败！"))};
    case MallLicensePage::CardFront:
        return {tt(QStringLiteral("身份证\n头像面")), QStringLiteral("other/sfz1"), png,
                tt(QStringLiteral("请上传身份证头像面图片")), tt(QStringLiteral("身份证头像面图片上传失败！"))};
    case MallLicensePage::CardBack:
        return {tt(QStringLiteral("身份证\n国徽面")), QStringLiteral("other/sfz2"), png,
                tt(QStringLiteral("请上传身份证国徽面图片")), tt(QStringLiteral("身份证国徽面图片上传失败！"))};
    }
    // Reached only by a value outside the enum; the cases above cover each Picture.
    return {};
}

// The checks of the texts, in the order they are made, with the toast of each.
QList<std::pair<MallLicensePage::Text, QString>> textChecks()
{
    // send() stops at the first empty text, so this order decides which toast appears when several
    // are missing. BranchName is left out because it has no row: the user could not fill it in.
    return {
        {MallLicensePage::BankCode, tt(QStringLiteral("银行卡号必须填写"))},
        {MallLicensePage::BankName, tt(QStringLiteral("基本开户行必须填写"))},
        {MallLicensePage::ServiceNumber, tt(QStringLiteral("客服电话必须填写"))},
        {MallLicensePage::SimpleName, tt(QStringLiteral("商户简称必须填写"))},
        {MallLicensePage::LinkName, tt(QStringLiteral("联系人姓名必须填写"))},
        {MallLicensePage::LinkTel, tt(QStringLiteral("联系人手机号必须填写"))},
        {MallLicensePage::LinkEmail, tt(QStringLiteral("联系人邮箱必须填写"))},
    };
}

// A picture slot's content as loaded: the stored picture, or an empty slot for a local file.
ImgData storedPicture(const std::optional<QString> &name)
{
    // A missing name and an empty one both mean that no picture is stored.
    if (name && !name->isEmpty())
        return ImgData::net(*name);
    // The source matters later: send() takes a net picture as already stored and uploads one from
    // any other source.
    ImgData img;
    img.source = ImgSource::file;
    return img;
}

// The label of the account row: a company account for kind 0, the legal person's bank card for any
// other kind. It is used when the row is built and again when the kind changes.
QString accountTitle(int kind)
{
    return kind == 0 ? tt(QStringLiteral("公司对公账号")) : tt(QStringLiteral("法人银行卡号"));
}

QLabel *heading(const QString &text)
{
    auto *l = plainLabel(text, 14, currentTheme().page.text, QFont::Bold);
    l->setContentsMargins(5, 12, 5, 6);
    return l;
}

// The fixed width equals the titleWidth given to the rows, so longer titles wrap instead of
// pushing the inputs out of line.
QLabel *rowTitle(const QString &text)
{
    auto *l = plainLabel(text, 14, currentTheme().page.text);
    l->setWordWrap(true);
    l->setFixedWidth(kTitleWidth);
    return l;
}

// Keeps every click and key away from the card's fields while the data is approved; the fields
// still show their values in their own colours.
void blockInput(QWidget *card)
{
    // The mouse attribute also covers the card's children, but a focus policy holds for one widget
    // only. The loop therefore sets it on each descendant; otherwise Tab could still reach a
    // field. Call this once the rows are in the card, as widgets added later are not covered.
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->setFocusPolicy(Qt::NoFocus);
    for (QWidget *w : card->findChildren<QWidget *>())
        w->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// Anything that is neither a bool nor a map with the key keeps the default, a new submission. For
// example, false and a map with newSubmission set to false both open the submitted data, while an
// empty variant opens an empty form. No input gives an error.
Result<MallLicensePage::Args> MallLicensePage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (arguments.metaType() == QMetaType::fromType<bool>())
        args.newSubmission = arguments.toBool();
    else if (arguments.toMap().contains(QStringLiteral("newSubmission")))
        args.newSubmission = arguments.toMap().value(QStringLiteral("newSubmission")).toBool();
    return args;
}

// The slots start as empty file pictures, the same state a record without pictures gives them, so
// buildBody() can run before loadData() has an answer.
MallLicensePage::MallLicensePage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("MallLicensePage"));
    for (ImgData &img : m_pictures)
        img = storedPicture(std::nullopt);
}

// A record without a state counts as 0 and stays editable. m_record is filled only by loadData(),
// which skips a new submission, so a new form is not locked.
bool MallLicensePage::readOnly() const
{
    return m_record.state.value_or(0) == 1;
}

QWidget *MallLicensePage::title()
{
    return plainLabel(tt(QStringLiteral("提交营业资质材料")), currentTheme().page.titleSize, currentTheme().page.text);
}

// An approved record gets no action at all. Otherwise the label follows the mode, submit or
// update, and the tap goes through onSaveInfo().
QList<QWidget *> MallLicensePage::buildHeaderActions()
{
    if (readOnly())
        return {};
    AddIconButton::Params p;
    p.title = m_args.newSubmission ? tt(QStringLiteral("提交")) : tt(QStringLiteral("更新"));
    p.icon = kTickGlyph;
    p.onTap = [this] { onSaveInfo(); };
    auto *action = new AddIconButton(std::move(p));
    action->setObjectName(QStringLiteral("licenseAction"));
    return {action};
}

// A first submission goes straight to uploadLicenseInfo(); an update passes through
// confirmUpdate() first. The check for approved data is repeated here because this override can be
// called without the button.
void MallLicensePage::onSaveInfo()
{
    if (readOnly())
        return;
    if (m_args.newSubmission)
        uploadLicenseInfo(); // not awaited: it ends with the user's answer and the server's
    else
        confirmUpdate(); // not awaited
}

// Asks an extra question before an update, so the user answers twice on this way: here and again
// in send(). The page may be closed while the question is open, which is why self is tested before
// a member is called.
QCoro::Task<void> MallLicensePage::confirmUpdate()
{
    QPointer<MallLicensePage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("更新资料需要及时通知客服进行处理，确认继续吗？")));
    if (self && yes)
        co_await uploadLicenseInfo();
}

// Forgets the widgets of the previous build before making new ones, so that field(), pictureSlot()
// and cards() do not hand out old pointers. The entry for BranchName stays null because
// buildCards() makes no editor for it.
QWidget *MallLicensePage::buildBody()
{
    m_cards.clear();
    m_fields.fill(nullptr);
    m_slots.fill(nullptr);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(0);
    column->addWidget(buildCards());
    column->addWidget(buildFooter());
    column->addSpacing(40);
    column->addStretch(1);
    return body;
}

// Makes the four cards through three local helpers: slotFor for a picture row, editorFor for a
// text row and card for the frame around them. The helpers also record what they make in m_slots,
// m_fields and m_cards.
QWidget *MallLicensePage::buildCards()
{
    const PageStyle &st = currentTheme().page;
    const bool locked = readOnly();

    auto slotFor = [this, locked](Picture p) {
        const PictureSetup setup = pictureSetup(p);
        SelectImage::Params params;
        // The slot gets the address of the page's own element, so slot and send() share one
        // picture. The array must not become a container that moves its elements; loadData()
        // assigns new contents but the addresses stay.
        params.imgData = &m_pictures[p];
        params.title = rowTitle(setup.title);
        params.titleWidth = kTitleWidth;
        params.width = kSlotWidth;
        params.height = kSlotHeight;
        params.showDelete = !locked;
        params.addButton =
            new LoadAssetImage(setup.sample, kSlotWidth, kSlotHeight, ImageFit::contain, setup.sampleExt);
        params.urlSuffix = QStringLiteral("?imageMogr2/format/webp");
        auto *slot = new SelectImage(std::move(params));
        slot->setObjectName(QStringLiteral("licensePicture%1").arg(int(p)));
        m_slots[p] = slot;
        return slot;
    };
    auto editorFor = [this, &st](Text t, const QString &label, const QString &hint) {
        ItemEditor::Params p;
        QLabel *title = rowTitle(label);
        // Only this title is kept, since its wording depends on the kind of business and changes
        // without a rebuild.
        if (t == BankCode)
            m_accountTitle = title;
        p.title = title;
        p.titleWidth = kTitleWidth;
        p.hint = hint;
        // Starts from the member, not from the record, so a rebuild shows what was typed last.
        p.iniValue = m_texts[t];
        p.fillColor = st.card;
        p.margin = QMargins(0, 4, 0, 4);
        p.textInputAction = TextInputAction::Next;
        // Captures t by value because the callback outlives this function; st, taken by reference
        // above, is used only while the row is built.
        p.onChanged = [this, t](const QString &text) { m_texts[t] = text; };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(QStringLiteral("licenseField%1").arg(int(t)));
        m_fields[t] = editor;
        return editor;
    };
    auto card = [this, locked](const QList<QWidget *> &rows, const QString &name) {
        FieldCard *c = FieldCard::column(rows);
        c->setObjectName(name);
        // The rows are already inside the card at this point, which blockInput() needs to find
        // them.
        if (locked)
            blockInput(c);
        m_cards << c;
        return c;
    };

    CheckBoxList::Params kinds;
    kinds.items = {tt(QStringLiteral("公司")), tt(QStringLiteral("其他"))};
    // The position in the list is the value of m_kind and also the type sent to the server, so the
    // two items must keep their order.
    kinds.initialIndex = m_kind;
    kinds.title = rowTitle(tt(QStringLiteral("主体类型")));
    kinds.titleWidth = kTitleWidth;
    kinds.textStyle = TextStyle{14, QFont::Normal, st.text};
    kinds.onChanged = [this](const QList<int> &chosen) {
        // Neither an empty choice nor a tap on the current kind changes anything, so m_kind keeps
        // a valid value.
        if (chosen.isEmpty() || chosen.first() == m_kind)
            return;
        m_kind = chosen.first();
        // Only the account row's label depends on the kind; the list that called stays as it is.
        if (m_accountTitle)
            m_accountTitle->setText(accountTitle(m_kind));
    };
    m_kindList = new CheckBoxList(std::move(kinds));
    m_kindList->setObjectName(QStringLiteral("licenseKind"));

    const QString required = tt(QStringLiteral("必填"));
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(heading(tt(QStringLiteral("执照信息"))));
    column->addWidget(
        card({m_kindList, slotFor(LicensePicture), slotFor(OtherPicture)}, QStringLiteral("licenseCard")));
    column->addWidget(heading(tt(QStringLiteral("经营者法人身份证信息"))));
    column->addWidget(card({slotFor(CardFront), slotFor(CardBack)}, QStringLiteral("licenseCardCard")));
    column->addWidget(heading(tt(QStringLiteral("支付相关重要信息"))));
    column->addWidget(
        card({editorFor(BankCode, accountTitle(m_kind), tt(QStringLiteral("支付金额存入账号"))),
              editorFor(BankName, tt(QStringLiteral("开户行")), tt(QStringLiteral("xx省xx市xx银行"))),
              editorFor(SimpleName, tt(QStringLiteral("商户简称")), tt(QStringLiteral("用于支付时向买家展示"))),
              editorFor(ServiceNumber, tt(QStringLiteral("客服电话")), tt(QStringLiteral("提供给买家咨询服务")))},
             QStringLiteral("licensePayCard")));
    column->addWidget(heading(tt(QStringLiteral("联系人信息"))));
    column->addWidget(card({editorFor(LinkName, tt(QStringLiteral("姓名")), required),
                            editorFor(LinkTel, tt(QStringLiteral("手机号")), required),
                            editorFor(LinkEmail, tt(QStringLiteral("邮箱地址")), required)},
                           QStringLiteral("licenseContactCard")));
    return cards;
}

// Shows one of two footers: for approved data a note and the way to the payment platform,
// otherwise the instructions with the hotline and the submit button. Both fill in the same button
// parameters, which become one button at the end.
QWidget *MallLicensePage::buildFooter()
{
    const DeployConfig &deploy = DeployConfig::current();
    auto *footer = new QWidget;
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(5, 12, 5, 0);
    column->setSpacing(16);

    ExButton::Params button;
    button.style = TextStyle{15, QFont::Normal, Qt::white};
    button.height = 44;
    button.radius = 6;
    if (readOnly()) {
        auto *approved =
            plainLabel(tt(QStringLiteral("您的微信支付申请已通过，您可以用你法人账户绑定的微信登录微信支付商户平台。")),
                       13, kApprovedGreen);
        approved->setWordWrap(true);
        approved->setObjectName(QStringLiteral("licenseApproved"));
        column->addWidget(approved);
        button.text = tt(QStringLiteral("登录微信支付商户平台"));
        button.color = currentTheme().primary;
        // Copied into the callback, so the button does not depend on the configuration object
        // later. With an empty address the button does nothing.
        const QString platform = deploy.merchantPlatformUrl;
        button.onPressed = [platform] {
            if (!platform.isEmpty())
                (void)FileOpener::instance().open(QUrl(platform));
        };
    } else {
        const QString hotline = deploy.makerHotline;
        const QString help =
            tt(QStringLiteral("提交审核，待腾讯官方审核通过后进行就可签约开通支付")) + QStringLiteral("。\n") +
            tt(QStringLiteral("1、资料提交后需等待10-30个工作日，请保持联系人手机畅通。")) + QLatin1Char('\n') +
            tt(QStringLiteral(
                "2、当您的资料完成审核后，需要您在电子邮箱中查收邮件，并按照邮件中的说明完成账户验证签约并完成入驻")) +
            QLatin1Char('\n') + tt(QStringLiteral("3、当您完成账户验证后，即可使用微信支付进行收款")) +
            QLatin1Char('\n') + tt(QStringLiteral("4、如果您在操作中遇到问题，可致电服务电话")) +
            tt(QStringLiteral("：")) + hotline;
        auto *label = plainLabel(help, 11, currentTheme().page.secondaryText);
        label->setWordWrap(true);
        ExIconButton::Params tap;
        tap.text = label;
        tap.alignment = Qt::AlignLeft;
        tap.padding = QMargins();
        tap.overlayColor = QColor(Qt::transparent);
        // The whole help text is the tap area, and a tap dials the hotline named in its last line.
        tap.onPressed = [hotline] { BlockParts::dial(hotline); };
        auto *helpButton = new ExIconButton(std::move(tap));
        helpButton->setObjectName(QStringLiteral("licenseHelp"));
        column->addWidget(helpButton);
        button.text = m_args.newSubmission ? tt(QStringLiteral("提交开通在线支付")) : tt(QStringLiteral("审核中..."));
        button.color = m_args.newSubmission ? currentTheme().primary : kPendingGrey;
        button.onPressed = [this] { uploadLicenseInfo(); }; // not awaited
    }
    // Reads the optional colour directly, so each branch above has to set it.
    button.borderColor = *button.color;
    auto *bottom = new ExButton(std::move(button));
    bottom->setObjectName(QStringLiteral("licenseBottom"));
    column->addWidget(bottom);
    return footer;
}

// A new submission has nothing to fetch and counts as loaded at once. Otherwise the record is
// fetched and copied into the form members. When no record comes, the page still counts as loaded
// and keeps its empty fields.
QCoro::Task<void> MallLicensePage::loadData()
{
    if (m_args.newSubmission) {
        m_loaded = true;
        co_return;
    }
    QPointer<MallLicensePage> self(this);
    std::optional<FirmLicenseData> record = co_await Firm::loadLicense();
    if (!self)
        co_return;
    m_loaded = true;
    if (!record)
        co_return;
    m_record = std::move(*record);
    // Only 1 selects the second kind. A missing type, 0 or an unexpected value such as 2 becomes
    // 0, which keeps the index within the two items.
    m_kind = m_record.type.value_or(0) == 1 ? 1 : 0;
    // The order must match the Picture enum, as the array is indexed by it.
    m_pictures = {storedPicture(m_record.licenseImage), storedPicture(m_record.otherImage),
                  storedPicture(m_record.cardImage1), storedPicture(m_record.cardImage2)};
    // The order must match the Text enum, with the branch name third although it has no row.
    // Swapping two entries would show and send values under the wrong label.
    m_texts = {m_record.bankCode.value_or(QString()),      m_record.bankName.value_or(QString()),
               m_record.branchName.value_or(QString()),    m_record.simpleName.value_or(QString()),
               m_record.serviceNumber.value_or(QString()), m_record.linkName.value_or(QString()),
               m_record.linkTel.value_or(QString()),       m_record.linkEmail.value_or(QString())};
    // Comes after all members are set, because the cards, the footer and the lock are built from
    // them.
    rebuild();
}

QCoro::Task<bool> MallLicensePage::uploadLicenseInfo()
{
    // One submission at a time: a second success would close the form a second time.
    if (m_sending || readOnly())
        co_return false;
    // Set before the first wait, so a second tap is refused even while send() still shows its
    // question.
    m_sending = true;
    QPointer<MallLicensePage> self(this);
    // Each way out of send() comes back here, so a refused or cancelled run frees the form for
    // another try. The flag is a member and may be written only while the page exists; sent is a
    // local and stays readable.
    const bool sent = co_await send();
    if (self)
        m_sending = false;
    co_return sent;
}

// Returns true only when the server accepted the record and the page still exists. Each failure
// before that leaves the form as the user filled it in, ready for another attempt.
QCoro::Task<bool> MallLicensePage::send()
{
    // Takes the focus from the field being typed in before the texts are checked.
    setFocus(Qt::OtherFocusReason);
    // The further permit is not in this list, as it is optional and has no message of its own. The
    // first missing picture ends the check: with a licence but no ID card, the toast asks for the
    // portrait side.
    for (Picture p : {LicensePicture, CardFront, CardBack}) {
        if (m_pictures[p].isEmpty()) {
            uiToast(pictureSetup(p).missing);
            co_return false;
        }
    }
    for (const auto &[text, missing] : textChecks()) {
        // A text of spaces counts as empty, in line with the trimmed values that are sent.
        if (m_texts[text].trimmed().isEmpty()) {
            uiToast(missing);
            co_return false;
        }
    }
    QPointer<MallLicensePage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("请确认你的资料准确无误，进行提交吗？")));
    if (!self || !yes)
        co_return false;

    // Indexed by Picture like m_pictures and kept below; an entry left empty means no picture.
    std::array<QString, 4> names;
    QStringList fresh; // stored here for this submission
    for (Picture p : {LicensePicture, OtherPicture, CardFront, CardBack}) {
        // Works on a copy, so clearing the key below does not touch the slot, and the upload does
        // not depend on the page staying open.
        ImgData img = m_pictures[p];
        if (img.isEmpty())
            continue; // only the further permit may be left out: its name stays empty
        if (img.source == ImgSource::net) {
            names[p] = img.fileKey; // unchanged: not sent again
            continue;
        }
        // The picture it replaces stays stored until the record no longer names it.
        img.fileKey.clear();
        const std::optional<QString> name = co_await ImageUtils::upLoadImage(img, kFolder, true);
        if (!self)
            co_return false;
        if (!name || name->isEmpty()) {
            uiToast(pictureSetup(p).uploadFailed);
            // The pictures stored before this one are named by nothing.
            co_await ImageUtils::settlePictures(false, QStringList(), fresh);
            co_return false;
        }
        names[p] = *name;
        // Lists only what this run has stored. A later failure removes exactly these and leaves
        // pictures named by the existing record alone.
        fresh << *name;
    }

    const auto text = [this](Text t) { return m_texts[t].trimmed(); };
    Json body = Json::object();
    body["type"] = m_kind;
    body["license_image"] = jsonOf(names[LicensePicture]);
    body["other_image"] = jsonOf(names[OtherPicture]);
    body["card_image1"] = jsonOf(names[CardFront]);
    body["card_image2"] = jsonOf(names[CardBack]);
    body["bank_code"] = jsonOf(text(BankCode));
    body["bank_name"] = jsonOf(text(BankName));
    // Has no field on the page, so it goes back as loaded; leaving it out would not return the
    // stored value.
    body["branch_name"] = jsonOf(text(BranchName));
    body["link_name"] = jsonOf(text(LinkName));
    body["link_tel"] = jsonOf(text(LinkTel));
    body["link_email"] = jsonOf(text(LinkEmail));
    body["service_number"] = jsonOf(text(ServiceNumber));
    body["simple_name"] = jsonOf(text(SimpleName));
    const auto answer = co_await apiRequest<Json>(Method::POST, kPath, Json::object(), std::move(body));
    // Handled before the page is tested: the clean-up needs only fresh, a local, and so also runs
    // when the page was closed during the request.
    if (!answer.ok) {
        // The refused record names none of the pictures just stored.
        co_await ImageUtils::settlePictures(false, QStringList(), fresh);
        co_return false; // the client has shown why
    }
    if (!self)
        co_return false;

    const std::array<std::optional<QString>, 4> kept = {m_record.licenseImage, m_record.otherImage, m_record.cardImage1,
                                                        m_record.cardImage2};
    QStringList replaced;
    // A stored picture is replaced when the name just sent for its slot differs. Stored "a" and
    // sent "b" puts "a" on the list; a further permit "c" that was removed sends an empty name, so
    // "c" goes too. A first submission has no stored names and deletes nothing.
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i] && !kept[i]->isEmpty() && *kept[i] != names[i])
            replaced << *kept[i];
    if (!replaced.isEmpty())
        TencentCos::instance().remove(replaced); // not awaited: the record no longer names them
    uiToast(tt(QStringLiteral("资料提交成功！")));
    closeWithResult(QVariant(true));
    co_return true;
}
