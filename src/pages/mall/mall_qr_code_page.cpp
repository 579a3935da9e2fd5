/*
 * Shows the promotion code of the shop's home page, lets the user choose the salesperson it
 * credits and shares it as a picture. Loading has two steps: buildPageAcCode() asks for the code's
 * name, then fetchCode() gets its bytes, and each rebuilds the page when it succeeds. m_codeName,
 * m_codePicture and m_loading decide what buildCodeArea() draws and whether share() may run.
 * Choosing a salesperson clears them and starts again. After each wait the loading steps check
 * that the page still lives and that m_request has not moved on.
 */
#include "pages/mall/mall_qr_code_page.h"

#include "model/common_model.h"
#include "model/owner_model.h"
#include "pages/mall/mall_share.h"
#include "services/image_utils.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/logo_button.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/image_capture.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/module/module_icon.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr qint64 kHelpModule = 715;
constexpr int kWaitingSide = 300;

// The white disc under the logo, which keeps the code's modules from showing around it.
class WhiteCircle : public QWidget
{
public:
    explicit WhiteCircle(int diameter, QWidget *parent = nullptr) : QWidget(parent), m_diameter(diameter)
    {
        // The widget is laid over the whole code area, not just the disc, so without this it would
        // take the clicks meant for what lies below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Centred in whatever size the widget has: a disc of 80 in a width of 300 starts at 110.
        const QRectF disc((width() - m_diameter) / 2.0, (height() - m_diameter) / 2.0, m_diameter, m_diameter);
        p.drawEllipse(disc);
    }

private:
    int m_diameter;
};

// The entry without a salesperson. Its missing id is what marks it: buildPageAcCode() then adds no
// owner to the path, and ownerTile() adds the note.
OwnerData defaultOwner()
{
    OwnerData owner;
    owner.name = tt(QStringLiteral("默认"));
    return owner;
}

QLabel *centredText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = plainLabel(text, 14.2, currentTheme().page.text);
    label->setParent(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(name);
    return label;
}

// One entry of the salesperson sheet: the name, and under the default entry why it credits no
// one; the chosen entry bold in the highlight colour of its filled tile.
QWidget *ownerTile(const OwnerData &owner, bool checked)
{
    const ThemeData &theme = currentTheme();
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("qrOwnerTile"));
    // The tile handles no clicks itself, so they pass to the widget that holds it.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(2);
    column->addStretch(1);
    auto *name = new ElidedLabel(owner.name.value_or(QString()));
    name->setObjectName(QStringLiteral("qrOwnerName"));
    // The length of the name no longer counts towards the width of the tile, so a long name cannot
    // widen it.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setMinimumWidth(1);
    QFont font = sysFont(14.2);
    font.setBold(checked);
    name->setFont(font);
    QPalette pal = name->palette();
    pal.setColor(QPalette::WindowText, checked ? theme.general.highlight : theme.components.textColor);
    name->setPalette(pal);
    column->addWidget(name);
    if (!owner.id) {
        auto *note = plainLabel(tt(QStringLiteral("业绩由顾客注册时对应的业务员确定，和扫码无关")), 11,
                                theme.page.secondaryText);
        note->setObjectName(QStringLiteral("qrOwnerNote"));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    column->addStretch(1);
    return tile;
}

} // namespace

MallQrCodePage::MallQrCodePage() : m_owner(defaultOwner())
{
    setObjectName(QStringLiteral("MallQrCodePage"));
}

MallQrCodePage::~MallQrCodePage() = default;

QWidget *MallQrCodePage::title()
{
    return videoTitle(tt(QStringLiteral("商城推广码")), {.id = kHelpModule}, 0, QStringLiteral("qrCodeTitle"),
                      QStringLiteral("qrCodeVideo"));
}

QList<QWidget *> MallQrCodePage::buildHeaderActions()
{
    // No save button: the head bar keeps its room.
    auto *space = new QWidget;
    space->setFixedWidth(60);
    return {space};
}

QCoro::Task<void> MallQrCodePage::loadData()
{
    co_await buildPageAcCode();
}

// Gets a new code name for the current owner and goes on to its picture. Each call takes the next
// request number: if request 1 is still waiting when a choice starts request 2, the late answer to
// 1 finds m_request at 2 and is dropped, so an old code cannot replace the newer one.
QCoro::Task<void> MallQrCodePage::buildPageAcCode()
{
    const Alive alive = m_life.watch();
    const int request = ++m_request;
    QString path = mallHomePagePath();
    // Only a real salesperson changes the path; an id of 12 appends &ownerId=12.
    if (m_owner.id)
        path += QStringLiteral("&ownerId=") + QString::number(*m_owner.id);
    const std::optional<QString> name = co_await CommonModel::buildPageAcCode(path, m_owner.id);
    // A newer choice asked again meanwhile; a failure keeps the page waiting (the client said why).
    if (!alive || request != m_request || !name)
        co_return;
    // The name alone already moves the page from the waiting text to the loading text. The rebuild
    // has to come before the fetch, or that step would not be seen.
    m_codeName = name;
    m_codePicture.reset();
    m_loading = true;
    rebuild();
    // Hands on the same number instead of taking a new one, so a newer choice ends both steps.
    co_await fetchCode(*name, request);
}

// Fetches the picture for a name that has arrived. The name comes by value and so stays valid
// across the wait, even when chooseOwner() resets m_codeName meanwhile.
QCoro::Task<void> MallQrCodePage::fetchCode(QString name, int request)
{
    const Alive alive = m_life.watch();
    // The picture host's address of the name; an empty name never arrives.
    const std::optional<QByteArray> bytes = co_await ImageUtils::getNetImageBytes(name, QString());
    if (!alive || request != m_request)
        co_return;
    // Bytes that are no picture leave the page waiting, as a picture that never came does.
    if (!bytes || QImage::fromData(*bytes).isNull())
        co_return;
    // Keeps the bytes as received; the decoding above was only a test. The picture and the flag
    // change together before the rebuild, since the code and logo need both.
    m_codePicture = bytes;
    m_loading = false;
    rebuild();
}

// Builds the page from the members alone, so a rebuild after any change shows the current owner
// and the current stage of the code.
QWidget *MallQrCodePage::buildBody()
{
    const ThemeData &theme = currentTheme();
    const PageStyle &st = theme.page;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("qrCodeBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(10);

    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("qrCodeBand"));
    fillBackground(band, theme.general.secondaryHeader);
    auto *bandLine = new QVBoxLayout(band);
    bandLine->setContentsMargins(10, 8, 10, 8);
    auto *note = plainLabel(QStringLiteral("    ") +
                                tt(QStringLiteral("这是您微信小程序商城的推广二维码，您可分享下载，或打印图片，进行张贴等，"
                                                  "中心为你logo，点击修改")),
                            12, st.secondaryText);
    note->setObjectName(QStringLiteral("qrCodeNote"));
    note->setWordWrap(true);
    bandLine->addWidget(note);
    column->addWidget(band);

    auto *codeRow = new QWidget;
    auto *codeLine = new QVBoxLayout(codeRow);
    codeLine->setContentsMargins(0, 10, 0, 10);
    codeLine->addWidget(buildCodeArea(), 0, Qt::AlignHCenter);

    // The callbacks below hold this guarded pointer and do nothing once the page is gone.
    QPointer<MallQrCodePage> self(this);
    ClickItem::Params row;
    row.title = tt(QStringLiteral("业绩归属"));
    row.subtitle = tt(QStringLiteral("设置顾客扫码下单的销售业绩归属"));
    row.value = m_owner.name.value_or(QString());
    row.titleWidth = 200;
    row.padding = QMargins(10, 0, 0, 0);
    row.onTap = [self] {
        if (self)
            self->chooseOwner(); // not awaited
    };
    m_ownerRow = new ClickItem(std::move(row));
    m_ownerRow->setObjectName(QStringLiteral("qrCodeOwner"));

    auto *card = FieldCard::column({codeRow, m_ownerRow});
    card->setObjectName(QStringLiteral("qrCodeCard"));
    auto *cardBox = new QVBoxLayout;
    cardBox->setContentsMargins(10, 0, 10, 0);
    cardBox->addWidget(card);
    column->addLayout(cardBox);

    ExButton::Params share;
    share.text = tt(QStringLiteral("分享"));
    share.style = TextStyle{15, QFont::Bold, Qt::white};
    share.color = theme.primary;
    share.borderColor = theme.primary;
    share.height = 44;
    share.onPressed = [self] {
        if (self)
            self->share(); // not awaited
    };
    auto *button = new ExButton(std::move(share));
    button->setObjectName(QStringLiteral("qrCodeShare"));
    auto *buttonBox = new QVBoxLayout;
    buttonBox->setContentsMargins(10, 0, 10, 0);
    buttonBox->addWidget(button);
    column->addLayout(buttonBox);
    column->addStretch(1);
    return body;
}

// Draws one of three stages: a waiting text without a name, a loading text with a name but no
// picture, and the finished code with its logo. Only the last two set m_captureArea.
QWidget *MallQrCodePage::buildCodeArea()
{
    // Cleared first, so that share() cannot capture an area from an earlier build while the page
    // is waiting for a name.
    m_captureArea = nullptr;
    if (!m_codeName) {
        auto *waiting = new QWidget;
        waiting->setObjectName(QStringLiteral("qrCodeWaiting"));
        waiting->setFixedSize(kWaitingSide, kWaitingSide);
        auto *line = new QVBoxLayout(waiting);
        line->addWidget(centredText(tt(QStringLiteral("正在生成二维码...")), QStringLiteral("qrCodeWaitingText"), waiting));
        return waiting;
    }
    // Layers one over the other, later ones on top: the code, the white disc, the logo.
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("qrCodeCapture"));
    area->setFixedSize(kCodeSide, kCodeSide);
    const QRect whole(0, 0, kCodeSide, kCodeSide);
    if (m_loading || !m_codePicture) {
        QLabel *loading = centredText(tt(QStringLiteral("Loading...")), QStringLiteral("qrCodeLoading"), area);
        loading->setGeometry(whole);
    } else {
        LoadImageArgs args;
        args.source = ImgSource::bytes;
        args.bytes = *m_codePicture;
        args.width = kCodeSide;
        args.height = kCodeSide;
        args.fit = ImageFit::contain;
        auto *code = new LoadImage(std::move(args), area);
        code->setObjectName(QStringLiteral("qrCodeImage"));
        code->setGeometry(whole);
    }
    (new WhiteCircle(kCircleDiameter, area))->setGeometry(whole);
    // The logo appears only with the code, under the same condition that share() tests, so a
    // shared picture has both.
    if (!m_loading && m_codePicture) {
        auto *logo = new LogoButton(kLogoSide, kLogoSide, true, area);
        logo->setObjectName(QStringLiteral("qrCodeLogo"));
        // The same offset on both axes centres the square logo: with sides of 300 and 60 it would
        // sit at 120.
        const int at = (kCodeSide - kLogoSide) / 2;
        logo->move(at, at);
    }
    m_captureArea = area;
    return area;
}

// Opens the sheet of salespeople and makes a new code for the one chosen. Closing it without a
// choice leaves the page and its code as they are.
QCoro::Task<void> MallQrCodePage::chooseOwner()
{
    const Alive alive = m_life.watch();
    SheetStyle style;
    style.crossCount = 1;
    style.itemHeight = 60;
    style.multiSelect = false;
    style.isAdd = true;
    style.title = tt(QStringLiteral("请选择业务员"));
    style.padding = QMargins(5, 10, 5, 10);

    // Entries are the same salesperson when their ids are; the default one has none.
    auto byId = [](const QList<OwnerData> &list, const OwnerData &owner) -> int {
        // Two missing ids compare equal, so the default entry is found as itself and can be shown
        // as chosen; -1 means that the owner is not in the list.
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == owner.id)
                return i;
        return -1;
    };
    auto tile = [](const OwnerData &owner, int, bool checked, std::function<void()>) {
        return ownerTile(owner, checked);
    };
    DataListSheetArgs<OwnerData> args;
    args.width = 400;
    args.defaultData = defaultOwner();
    args.dataListBuilder = [](int page, int pageSize, QString search) -> QCoro::Task<std::optional<QList<OwnerData>>> {
        co_return co_await OwnerModel::loadList({.page = page, .pageSize = pageSize, .q = std::move(search)});
    };
    // The sheet closes after the add dialog with whoever is chosen then: the new salesperson, or
    // the current one when nothing was saved.
    const OwnerData current = m_owner;
    // Holds a copy of the owner instead of the page, so the add dialog can end after the page was
    // closed.
    args.onAddPressed = [current]() -> QCoro::Task<QList<OwnerData>> {
        const std::optional<QString> name = co_await uiInput(tt(QStringLiteral("请输入业务员名称")));
        // A cancelled dialog, an empty name and a failed save all fall through to the current
        // owner.
        if (name && !name->isEmpty())
            if (std::optional<OwnerData> saved = co_await OwnerModel::saveOwnerInfo(*name, {}))
                co_return QList<OwnerData>{*saved};
        co_return QList<OwnerData>{current};
    };
    const std::optional<QList<OwnerData>> chosen =
        co_await showDataListSheet<OwnerData>(byId, {m_owner}, tile, std::move(style), std::move(args));
    if (!alive || !chosen || chosen->isEmpty())
        co_return;
    // Puts the page back to waiting before the new request, so the old code is neither shown nor
    // shared under the new owner. Nothing waits between here and the new request number, so an
    // older answer cannot slip in. Choosing the current owner again takes the same way.
    m_loading = true;
    m_codeName.reset();
    m_codePicture.reset();
    m_owner = chosen->first();
    rebuild();
    co_await buildPageAcCode();
}

// Shares what the capture area shows, so the white disc and the logo are part of the picture. The
// image is taken before the first wait, and a later rebuild does not change it.
QCoro::Task<void> MallQrCodePage::share()
{
    // All three are needed: the area also exists while the loading text is shown. An empty capture
    // ends in the same message as a missing code.
    const bool shown = m_captureArea && m_codePicture && !m_loading;
    const QByteArray png = shown ? captureImageBytes(m_captureArea, kShareRatio) : QByteArray();
    if (png.isEmpty()) {
        uiToast(ttArgs(QStringLiteral("分享失败: %s"), {tt(QStringLiteral("二维码还未生成"))}));
        co_return;
    }
    const Result<std::optional<QString>> saved =
        co_await MediaPicker::shareBytesFile(png, QStringLiteral("share_") + randomNumStr(), QStringLiteral("image/png"));
    // Only an error is reported; a successful result without a value stays silent. No member is
    // used after the wait, so the page need not exist any more.
    if (!saved)
        uiToast(ttArgs(QStringLiteral("分享失败: %s"), {saved.error().message}));
}
