/*
 * Builds the two import forms from one shared layout: a module title bar over three numbered cards
 * for download, filling in and upload. Each constructor prepares its translated texts, its module
 * id and two press handlers; buildSteps turns them into widgets and hands back the two buttons for
 * the form's accessors. The handlers call static functions of ExcelModel, so the forms hold no
 * import state of their own. ExcelTpForm takes its title from Args::fromVariant, which passes on
 * the error when the title cannot be read.
 */
#include "forms/base/excel/excel_forms.h"

#include "model/excel_model.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <functional>

namespace {

// The look of the step cards, from the theme in force.
struct ImportStepStyle
{
    // The colours have no defaults, so a style made without current() carries invalid ones.
    QColor card, border, text, badgeText;
    QColor orange, green, blue;
    int badge = 40; // diameter; the badge's centre sits on the card's top edge
    qreal radius = 10;
    qreal textSize = 15;
    qreal badgeTextSize = 20;

    // Copies the values out of the theme, so a card keeps the colours it was built with until it
    // is built again.
    static ImportStepStyle current()
    {
        const ThemeData &theme = currentTheme();
        ImportStepStyle s;
        s.card = theme.general.card;
        s.border = theme.general.divider;
        s.text = theme.dialog.text;
        s.badgeText = theme.dialog.onPrimary;
        s.orange = theme.dialog.failMark;
        s.green = theme.dialog.warnMark;
        // The one colour that does not follow the theme. The leading FF is the alpha byte, which
        // fromRgba takes over, so the blue is opaque.
        s.blue = QColor::fromRgba(0xFF2196F3);
        return s;
    }
};

// One step: a rounded card with the step's number on a round badge across its top edge.
class ImportStepCard : public QWidget
{
public:
    // The style is stored once and used for the margins as well as for each paint, so the space
    // kept for the badge matches the badge drawn.
    ImportStepCard(int step, QColor badge, QWidget *parent = nullptr)
        : QWidget(parent), m_step(step), m_badge(std::move(badge)), m_style(ImportStepStyle::current())
    {
        setObjectName(QStringLiteral("excelStep%1").arg(step));
        m_column = new QVBoxLayout(this);
        // The top margin must clear the badge. With a badge of 40 it is 20 + 30 = 50: 20 above the
        // card's edge, 20 beside the badge's lower half and 10 of free space.
        m_column->setContentsMargins(24, m_style.badge / 2 + 30, 24, 30);
        m_column->setSpacing(20);
    }

    QVBoxLayout *column() const { return m_column; }

protected:
    // The order matters: the disc has to cover the card's top border, and the number has to lie on
    // the disc.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal half = m_style.badge / 2.0;
        // The card starts half a badge below the widget's top, because painting outside the widget
        // would be clipped and the badge would lose its upper half. The half pixel on the other
        // sides keeps the border, 1 wide, within the widget.
        const QRectF card = QRectF(rect()).adjusted(0.5, half, -0.5, -0.5);
        p.setPen(QPen(m_style.border, 1));
        p.setBrush(m_style.card);
        p.drawRoundedRect(card, m_style.radius, m_style.radius);
        // At a width of 300 and a badge of 40 the disc spans x 130 to 170 and y 0 to 40, so its
        // centre is at y 20, where the card begins.
        const QRectF disc(width() / 2.0 - half, 0, m_style.badge, m_style.badge);
        // Without this the border pen set for the card would outline the disc too.
        p.setPen(Qt::NoPen);
        p.setBrush(m_badge);
        p.drawEllipse(disc);
        p.setPen(m_style.badgeText);
        p.setFont(sysFont(m_style.badgeTextSize, QFont::Bold));
        p.drawText(disc, Qt::AlignCenter, QString::number(m_step));
    }

private:
    int m_step;
    QColor m_badge;
    ImportStepStyle m_style;
    QVBoxLayout *m_column;
};

QLabel *stepText(const QString &text, const ImportStepStyle &s)
{
    QLabel *label = plainLabel(text, s.textSize, s.text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// Size, radius and font are fixed here, so a change reaches the buttons of both forms.
ExButton *stepButton(const QString &objectName, const QString &text, const QColor &color,
                     std::function<void()> onPressed)
{
    const ImportStepStyle s = ImportStepStyle::current();
    ExButton::Params p;
    p.text = text;
    p.style = TextStyle{15, QFont::Bold, s.badgeText};
    p.color = color;
    p.borderColor = color;
    p.radius = 8;
    p.height = 44;
    p.padding = QMargins(20, 0, 20, 0);
    p.onPressed = std::move(onPressed);
    auto *button = new ExButton(std::move(p));
    button->setObjectName(objectName);
    return button;
}

// The forms fill this with designated initializers, which must follow the order of declaration;
// reordering the fields means reordering both forms.
struct StepTexts
{
    QString download, fill, upload;       // the three cards' texts
    QString downloadButton, uploadButton; // the two buttons' texts
};

// Plain pointers without ownership: the buttons belong to the form through Qt's parent chain.
struct StepButtons
{
    ExButton *download = nullptr;
    ExButton *upload = nullptr;
};

// The module's title bar over the three cards, side by side and of one size.
StepButtons buildSteps(QWidget *form, qint64 module, const StepTexts &texts, std::function<void()> onDownload,
                       std::function<void()> onUpload)
{
    const ImportStepStyle s = ImportStepStyle::current();
    // Passing the form installs the layout on it. Qt refuses a second layout on the same widget,
    // so this can run only once per form.
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(24);
    auto *title = new ModuleTitleBar({.id = module});
    title->setObjectName(QStringLiteral("excelImportTitle"));
    column->addWidget(title);

    // Made without a parent; the row and its cards come under the form when addLayout puts the row
    // into the column.
    auto *cards = new QHBoxLayout;
    cards->setContentsMargins(20, 0, 20, 0);
    cards->setSpacing(30);
    StepButtons buttons;

    auto *first = new ImportStepCard(1, s.orange);
    first->column()->addWidget(stepText(texts.download, s));
    // Takes the spare height between text and button, so the button stays at the bottom however
    // many lines the text wraps to.
    first->column()->addStretch(1);
    buttons.download = stepButton(QStringLiteral("excelDownloadButton"), texts.downloadButton, s.orange,
                                  std::move(onDownload));
    first->column()->addWidget(buttons.download, 0, Qt::AlignHCenter);

    auto *second = new ImportStepCard(2, s.green);
    second->column()->addWidget(stepText(texts.fill, s));
    auto *picture = new LoadAssetImage(QStringLiteral("excel_sheet"), 240, 150);
    picture->setObjectName(QStringLiteral("excelSheetPicture"));
    picture->setFixedSize(240, 150);
    second->column()->addStretch(1);
    second->column()->addWidget(picture, 0, Qt::AlignHCenter);

    auto *third = new ImportStepCard(3, s.blue);
    third->column()->addWidget(stepText(texts.upload, s));
    third->column()->addStretch(1);
    buttons.upload =
        stepButton(QStringLiteral("excelUploadButton"), texts.uploadButton, s.blue, std::move(onUpload));
    third->column()->addWidget(buttons.upload, 0, Qt::AlignHCenter);

    for (ImportStepCard *card : {first, second, third}) {
        card->setMinimumSize(260, 340);
        // Equal stretch shares the row's width among the cards, while the Fixed height keeps them
        // from growing with the form; spare height goes to the stretch below the row.
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cards->addWidget(card, 1);
    }
    column->addLayout(cards);
    column->addStretch(1);
    return buttons;
}

} // namespace

ExcelGoodsForm::ExcelGoodsForm()
{
    setObjectName(QStringLiteral("ExcelGoodsForm"));
    const StepTexts texts{
        .download = tt(QStringLiteral("点击下部按钮，下载系统默认的excel模板文件，用电脑excel相关文件编辑器打开")),
        .fill = tt(QStringLiteral("在刚打开的excel文件中，按照行列格式要求，批量粘贴或录入货品资料后保存")),
        .upload = tt(QStringLiteral("点击下部按钮，将保存的文件上传到系统，系统自动解析并批量生成货品资料")),
        .downloadButton = tt(QStringLiteral("下载货品excel模板文件")),
        .uploadButton = tt(QStringLiteral("上传带货品的excel文件")),
    };
    const StepButtons buttons = buildSteps(
        this, kModule, texts, [] { ExcelModel::downloadExcelGoods(); }, // not awaited
        [] { ExcelModel::uploadExcelGoods(); });                        // not awaited
    m_download = buttons.download;
    m_upload = buttons.upload;
}

Result<ExcelTpForm::Args> ExcelTpForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> title = routeRequiredText(map, QStringLiteral("title"));
    if (!title)
        return title.error();
    // Read only after the check above, since a failed Result has no title to give.
    args.title = *title;
    return args;
}

ExcelTpForm::ExcelTpForm(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("ExcelTpForm"));
    // Translated for display only. The module choice and the model calls below use args.title as
    // it was passed, so they do not depend on the language.
    const QString kind = tt(args.title);
    const StepTexts texts{
        .download = tt(QStringLiteral("点击下部按钮，下载系统默认的excel模板文件，用电脑excel相关文件编辑器打开")),
        .fill = ttArgs(QStringLiteral("在刚打开的excel文件中，按照行列格式要求，批量粘贴或录入%s资料后保存"), {kind}),
        .upload = ttArgs(QStringLiteral("点击下部按钮，将保存的文件上传到系统，系统自动解析并批量生成%s资料"), {kind}),
        .downloadButton = ttArgs(QStringLiteral("下载%s的excel模板文件"), {kind}),
        .uploadButton = ttArgs(QStringLiteral("上传带%s的excel文件"), {kind}),
    };
    // "客户" gives 312; "供应商", like any other title, gives 206.
    const qint64 module = args.title == QStringLiteral("客户") ? kCustomerModule : kSupplierModule;
    // The handlers keep their own copy and so need no pointer to the form.
    const QString title = args.title;
    const StepButtons buttons = buildSteps(
        this, module, texts, [title] { ExcelModel::shareExcelTp(title); }, // not awaited
        [title] { ExcelModel::uploadExcelTp(title); });                    // not awaited
    m_download = buttons.download;
    m_upload = buttons.upload;
}
