/*
 * Collects a comment, an optional picture and an optional contact, and sends them as feedback. The
 * inputs built in buildBody write into m_content, m_picture and m_contact, and submit reads only
 * these members. A submission has two steps, the upload of the picture and then the message that
 * carries the resulting name, so a failed upload ends it before anything is sent. Below the form a
 * button dials the service number.
 */
#include "pages/config/feed_back_page.h"

#include "model/common_model.h"
#include "network/deploy_config.h"
#include "pages/home/block/block_parts.h"
#include "services/image_utils.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kContentTitleWidth = 65;
constexpr int kPictureTitleWidth = 75;
constexpr int kContactTitleWidth = 70;
constexpr int kContentHeight = 200;
constexpr int kContentLines = 10;
constexpr int kContentMaxLength = 300;
constexpr int kContactMaxLength = 100;
constexpr double kPictureSize = 100;
constexpr int kSubmitHeight = 45;
constexpr double kTitleSize = 14;
constexpr double kDialSize = 12;

QLabel *rowTitle(const QString &text)
{
    // The size follows the app's font scale: at a scale of 1.5 a title of 14 is drawn at 21. The
    // title widths above are fixed and do not grow with it.
    return plainLabel(text, kTitleSize * ENV::fontScale, currentTheme().components.textColor);
}

} // namespace

// The folder that submit passes to the upload of each feedback picture.
const QString FeedBackPage::kPictureFolder = QStringLiteral("sys/feedback");

FeedBackPage::FeedBackPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("feedBackPage"));
}

QWidget *FeedBackPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("意见反馈")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *FeedBackPage::buildBody()
{
    const ThemeData &theme = currentTheme();

    ItemEditor::Params content;
    content.title = rowTitle(tt(QStringLiteral("反馈内容")));
    content.titleWidth = kContentTitleWidth;
    // Starts from the member, as the contact row does, so a rebuilt body shows again what was
    // typed.
    content.iniValue = m_content;
    content.keyboardType = KeyboardType{KeyboardType::Kind::Multiline};
    content.maxLines = kContentLines;
    content.height = kContentHeight;
    content.maxLength = kContentMaxLength;
    content.showClear = true;
    content.textInputAction = TextInputAction::Done;
    content.padding = QMargins(0, 10, 0, 10);
    content.onChanged = [this](const QString &text) { m_content = text; };
    auto *contentRow = new ItemEditor(std::move(content));
    contentRow->setObjectName(QStringLiteral("feedbackContent"));
    // The row wraps the actual text editor; the page keeps the inner one as its content field, and
    // does the same for the contact.
    m_contentField = contentRow->editor();

    SelectImage::Params picture;
    // The slot is handed the address of the page's own picture record, and submit later reads the
    // choice from that same record. The record therefore has to live at least as long as the slot.
    picture.imgData = &m_picture;
    picture.title = rowTitle(tt(QStringLiteral("上传图片")));
    picture.titleWidth = kPictureTitleWidth;
    picture.width = kPictureSize;
    picture.height = kPictureSize;
    picture.showChange = true;
    picture.showDelete = true;
    m_pictureSlot = new SelectImage(std::move(picture));
    m_pictureSlot->setObjectName(QStringLiteral("feedbackPicture"));

    ItemEditor::Params contact;
    contact.title = rowTitle(tt(QStringLiteral("联系方式")));
    contact.titleWidth = kContactTitleWidth;
    // The hint marks the contact as optional, and submit accordingly passes it on without testing
    // it.
    contact.hint = tt(QStringLiteral("最好是微信对应手机号（选填）"));
    contact.iniValue = m_contact;
    contact.maxLength = kContactMaxLength;
    contact.showClear = true;
    contact.textInputAction = TextInputAction::Done;
    contact.padding = QMargins(0, 10, 0, 10);
    contact.onChanged = [this](const QString &text) { m_contact = text; };
    auto *contactRow = new ItemEditor(std::move(contact));
    contactRow->setObjectName(QStringLiteral("feedbackContact"));
    m_contactField = contactRow->editor();

    ExButton::Params button;
    button.text = tt(QStringLiteral("提交"));
    button.style = TextStyle{15, QFont::Normal, Qt::white};
    button.color = theme.primary;
    button.borderColor = theme.primary;
    button.height = kSubmitHeight;
    button.onPressed = [this] { submit(); }; // not awaited; a second tap submits again
    m_submit = new ExButton(std::move(button));
    m_submit->setObjectName(QStringLiteral("feedbackSubmit"));

    auto *submitBox = new QWidget;
    auto *submitRow = new QVBoxLayout(submitBox);
    submitRow->setContentsMargins(0, 15, 0, 10);
    submitRow->addWidget(m_submit);

    // The children stand in the order they show from top to bottom, and the stretch gives each of
    // them the card's full width.
    auto *card = new CardContainer({.children = {contentRow, m_pictureSlot, contactRow, submitBox},
                                    .axis = FlexAxis::column,
                                    .crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .margin = QMargins(12, 12, 12, 0),
                                    .padding = QMargins(12, 5, 12, 5)});
    card->setObjectName(QStringLiteral("feedbackCard"));

    // The maker's service number, dialled the way the about page dials it.
    const QString hotline = DeployConfig::current().makerHotline;
    ExIconButton::Params dial;
    QLabel *dialText = plainLabel(tt(QStringLiteral("你还可以打电话和我们直接联系：")) + hotline,
                                  kDialSize * ENV::fontScale, theme.page.secondaryText);
    dial.text = dialText;
    dial.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    dial.padding = QMargins(15, 10, 15, 10);
    dial.overlayColor = QColor(Qt::transparent);
    // The number is captured by value, so the tap dials the one shown in the label and needs
    // nothing from the page or from this method's locals.
    dial.onPressed = [hotline] { BlockParts::dial(hotline); };
    m_dial = new ExIconButton(std::move(dial));
    m_dial->setObjectName(QStringLiteral("feedbackDial"));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(card);
    column->addWidget(m_dial);
    column->addStretch(1);
    return body;
}

// Works on local copies after the first wait and touches the page only through the checked
// pointer. Closing the page therefore does not stop a submission under way: the upload, the
// sending and the final message still follow.
QCoro::Task<void> FeedBackPage::submit()
{
    // The content is the one required input; a feedback without picture or contact is accepted.
    if (m_content.isEmpty()) {
        uiToast(tt(QStringLiteral("没有输入反馈内容")));
        co_return;
    }
    // What is sent is what the page held at the tap; the user may go on typing meanwhile.
    const QString content = m_content;
    const QString contact = m_contact;
    const ImgData picture = m_picture;
    // Noted before the upload, because a missing name alone is ambiguous: without a picture it is
    // normal, with one it means failure.
    const bool withPicture = picture.isNotEmpty();
    QPointer<FeedBackPage> self(this);
    // A count and not a flag, since submissions may overlap: two quick taps bring it to 2, and the
    // first to finish leaves it at 1, so the page still counts as submitting.
    ++m_submitting;
    const std::optional<QString> name = co_await ImageUtils::upLoadImage(picture, kPictureFolder, true);
    // With a picture, no name means the transfer failed: the comments would arrive without the
    // picture the user chose, so nothing is sent and the page keeps both for another try.
    if (withPicture && (!name || name->isEmpty())) {
        // Each way out after the count was raised takes exactly one off again, provided the page
        // still exists. The message is shown either way.
        if (self)
            --m_submitting;
        uiToast(tt(QStringLiteral("图片上传失败，请重试")));
        co_return;
    }
    // Without a picture the name falls back to an empty string. With one, the test above has made
    // sure that a name is there.
    const bool sent = co_await CommonModel::sendFeedback(content, name.value_or(QString()), contact);
    if (self)
        --m_submitting;
    if (!sent)
        co_return; // the request layer has told the user; the page keeps what was typed
    // The thanks follow the page's leaving (also when the user left it meanwhile).
    if (self)
        closeWithResult(QVariant());
    uiToast(tt(QStringLiteral("提交成功！谢谢你的反馈！")));
}
