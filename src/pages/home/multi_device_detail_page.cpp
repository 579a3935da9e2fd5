/*
 * Builds a static, scrolling page that presents the desktop version and how to install it.
 * buildFrame() puts a title bar over a scroll view, and buildBody() fills that with marked
 * paragraphs, pictures and download steps. The table kPoints feeds both the body and pictures(),
 * so the two stay in the same order. Each picture loads by itself and takes up height only once
 * its image is there. Pressing the website row calls the static copyWebsite(), which needs no page
 * object.
 */
#include "pages/home/multi_device_detail_page.h"

#include "network/deploy_config.h"
#include "pages/home/block/block_parts.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kEdge = 10;
constexpr double kTextSize = 13;
constexpr int kFadeMs = 300;
// Serves as the marker in markedParagraph(), so a text that needs this character literally cannot
// go through that function.
const QString kBold = QStringLiteral("┋");
const QString kIndent = QStringLiteral("    ");
// Appended as a query, it asks the image host to deliver the picture as WebP.
const QString kWebpStyle = QStringLiteral("?imageMogr2/format/webp");

// Used for the page and for its bar, so the two blend; a theme without a valid surfaceVariant
// falls back to surface.
QColor pageColour()
{
    const ThemeData &theme = currentTheme();
    return theme.scheme.surfaceVariant.isValid() ? theme.scheme.surfaceVariant : theme.scheme.surface;
}

// A picture of the image host as wide as its column, fading in once it has come; nothing (no
// height) until then or when it cannot be had.
class WidePicture : public QWidget
{
public:
    explicit WidePicture(const QString &path)
    {
        setObjectName(QStringLiteral("detailPicture"));
        // The child only loads: it stays hidden, and this widget draws the image itself so that it
        // can scale it and fade it in. Being a child, it is deleted with this widget.
        m_image =
            new LoadImage({.path = path, .source = ImgSource::net, .cosStyle = kWebpStyle, .showDefault = false}, this);
        m_image->hide();
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height depends on the width the layout grants, so the policy has to agree with
        // hasHeightForWidth().
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_fade.setStartValue(0.0);
        m_fade.setEndValue(1.0);
        m_fade.setDuration(kFadeMs);
        // The animation draws nothing by itself; each new value requests a repaint, and
        // paintEvent() reads the value as the opacity.
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(m_image, &LoadImage::netLoadFinished, this, [this] {
            // The height was 0 while there was no image, so the layout must be told to ask again;
            // otherwise the picture would keep no room. A null image leaves the height at 0 and
            // starts no fade.
            updateGeometry();
            if (!m_image->image().isNull())
                m_fade.start();
        });
    }

    LoadImage *image() const { return m_image; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const QImage &img = m_image->image();
        // Keeps the proportions: an 800 by 600 image in a 400 wide column gives 400.0 * 600 / 800
        // = 300. The width test prevents a division by zero, and the conversion to double keeps
        // the product out of integer arithmetic.
        return img.isNull() || img.width() == 0 ? 0 : qRound(double(w) * img.height() / img.width());
    }
    QSize sizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage &img = m_image->image();
        if (img.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Once the animation has stopped the picture is drawn at full opacity, so later repaints
        // do not depend on the animation's value.
        p.setOpacity(m_fade.state() == QAbstractAnimation::Running ? m_fade.currentValue().toDouble() : 1.0);
        p.drawImage(QRect(0, 0, width(), heightForWidth(width())), img);
    }

private:
    LoadImage *m_image = nullptr;
    QVariantAnimation m_fade;
};

// The body column has a spacing of 0, so distances between its parts come from these boxes and can
// differ from place to place.
QWidget *gap(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

QLabel *paragraph(const QString &text, QFont::Weight weight = QFont::Normal, double size = kTextSize)
{
    QLabel *label = plainLabel(text, size, currentTheme().components.textColor, weight);
    label->setWordWrap(true);
    return label;
}

// A text whose parts between two "┋" are bold.
SuperRichText *markedParagraph(const QString &text)
{
    SuperRichText::Options o;
    // Sets size and colour for the whole text; the marker's style sets only the weight, 700, and
    // leaves the other two unset.
    o.style = RichTextStyle{kTextSize, std::nullopt, currentTheme().components.textColor};
    auto *rich = new SuperRichText({MarkerText(kBold, RichTextStyle{std::nullopt, 700, std::nullopt})}, text, o);
    rich->setObjectName(QStringLiteral("detailParagraph"));
    return rich;
}

struct Point
{
    const char *heading;
    const char *text;
    const char *picture;
};

// The heading and text are themselves what tt() is given, so editing a character changes the
// lookup text as well. The texts end without a full stop because buildBody() appends "。", and
// adjacent literals join into one string.
const Point kPoints[] = {
    {"1、电脑端配合键盘，更适合做一些数据录入工作",
     "例如根据货号快速录入单据，甚至无需提前创建货品资料，就直接在单据中输入货号名称数量单价就可以完成做单操作",
     "sys/news/desktop_input.jpg"},
    {"2、电脑端打印适配更广泛",
     "利用操作系统自带的驱动，电脑端除了能够适配USB连接的小票、条码打印机外，还可以支持各类针式打印机，喷墨或激光打印机"
     "等。打印纸张也可以更多的选择，例如A4，多联单纸张等。打印模板样式也更丰富",
     "sys/news/desktop_print.jpg"},
    {"3、电脑端统计报表更强大",
     "电脑端的展示区域更宽大，可以网格的方式展示更多的数据统计报表，方便浏览和打印。也支持数据的导入导出等复杂业务操作",
     "sys/news/desktop_report.jpg"},
    {"4、免费使用，数据共享",
     "在手机端注册的用户，均可免费登录电脑电脑端进行使用，不占新的用户数，同一个用户既可以在手机端使用，也可以同时在电"
     "脑端"
     "使用。账号和业务数据实时联网共享",
     "sys/news/desktop_main.jpg"},
};

const QString kOverview = QStringLiteral("sys/news/multi_device.jpg");

} // namespace

MultiDeviceDetailPage::MultiDeviceDetailPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("multiDeviceDetailPage"));
    backgroundColor = pageColour();
}

const QStringList &MultiDeviceDetailPage::pictures()
{
    // Built on the first call and then shared. The result has five entries, the overview picture
    // and one for each of the four points; a point added to kPoints appears here and on the page
    // alike.
    static const QStringList list = [] {
        QStringList out{kOverview};
        for (const Point &p : kPoints)
            out << QString::fromUtf8(p.picture);
        return out;
    }();
    return list;
}

void MultiDeviceDetailPage::copyWebsite()
{
    // The row on the page shows makerWebsiteHost, while the text copied comes from
    // BlockParts::makerWebsite().
    QApplication::clipboard()->setText(BlockParts::makerWebsite());
    uiToast(tt(QStringLiteral("已复制到粘贴板")));
}

QWidget *MultiDeviceDetailPage::title()
{
    return buttonLabel(tt(QStringLiteral("多终端适配")), currentTheme().components.appBarTitle);
}

void MultiDeviceDetailPage::buildFrame(bool)
{
    auto *root = makeRootColumn();
    statepage::AppBar *bar = makeAppBar(new MouseMovedTitle(title(), {.alignment = Qt::AlignCenter}), true, 0);
    bar->setBackground(pageColour());
    root->addWidget(bar);
    auto *scroll = new MousePanScrollView(buildBody());
    scroll->setObjectName(QStringLiteral("detailScroll"));
    root->addWidget(scroll, 1);
}

QWidget *MultiDeviceDetailPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    column->setSpacing(0);
    column->addWidget(gap(10));
    column->addWidget(
        markedParagraph(kIndent +
                        tt(QStringLiteral("栎川进销存除了可以在手机上使用外，升级到3."
                                          "0版本以后，也可以在┋电脑端，网页端，苹果电脑，各类pad平板电脑┋上使用")) +
                        QStringLiteral("。")));
    // The 30 high gaps stand even when a picture has no height, so the texts around it are then 60
    // apart. The lambda copies the column pointer and is used only while the body is built.
    const auto addPicture = [column](const QString &path) {
        column->addWidget(gap(30));
        column->addWidget(new WidePicture(path));
        column->addWidget(gap(30));
    };
    addPicture(kOverview);
    for (const Point &point : kPoints) {
        // Gives "┋heading┋", an empty line, then the indented text. The marks are added outside
        // tt(), so a translated heading stays bold without containing them; in the opening
        // paragraph they are part of the text to translate.
        column->addWidget(markedParagraph(kBold + tt(QString::fromUtf8(point.heading)) + kBold +
                                          QStringLiteral("\n\n") + kIndent + tt(QString::fromUtf8(point.text)) +
                                          QStringLiteral("。")));
        addPicture(QString::fromUtf8(point.picture));
    }

    column->addWidget(paragraph(tt(QStringLiteral("5、下载安装")), QFont::Bold));
    column->addWidget(gap(20));
    column->addWidget(paragraph(tt(QStringLiteral("1、用电脑的浏览器输入下面的网址")), QFont::Bold));
    column->addWidget(gap(15));

    auto *website = new QWidget;
    auto *websiteRow = new QHBoxLayout(website);
    websiteRow->setContentsMargins(0, 0, 0, 0);
    websiteRow->setSpacing(0);
    const QString pad(3, QLatin1Char(' '));
    QLabel *host = plainLabel(pad + DeployConfig::current().makerWebsiteHost + pad, BlockParts::kTitleSize,
                              QColor::fromRgba(kWebsiteColour), QFont::Bold);
    host->setObjectName(QStringLiteral("detailWebsiteHost"));
    // The host and the hint differ in size, and the baseline alignment sets them on one line of
    // text.
    websiteRow->addWidget(host, 0, Qt::AlignBaseline);
    websiteRow->addWidget(plainLabel(QStringLiteral("（") + tt(QStringLiteral("点击复制")) + QStringLiteral("）"), 11,
                                     QColor::fromRgba(BlockParts::kGrey)),
                          0, Qt::AlignBaseline);
    ExIconButton::Params p;
    p.text = website;
    p.padding = QMargins();
    // Captures nothing because copyWebsite() is static, so the handler does not depend on the
    // page's lifetime.
    p.onPressed = [] { copyWebsite(); };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("detailWebsite"));
    // Left alignment keeps the button at its own width, so the empty rest of the line does not
    // react to a press.
    column->addWidget(button, 0, Qt::AlignLeft);

    column->addWidget(gap(20));
    column->addWidget(
        paragraph(tt(QStringLiteral("2、在网站顶部点击【下载】，下移到下载区域，下载当前操作系统的安装包，安装运行"))));
    column->addWidget(gap(20));
    column->addWidget(paragraph(tt(QStringLiteral("3、安装成功后，用您的注册账号登录即可"))));
    column->addWidget(gap(40));
    // Takes up spare height, so a tall window does not spread the parts out.
    column->addStretch(1);
    return body;
}
