#include "print/print_label_form.h"

#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace {
constexpr int kBackGlyph = 0xE7BA;
constexpr qreal kTitleSize = 15.6;
constexpr qreal kTextSize = 14.2;
constexpr int kListWidth = 640;

// The package, colour and size of a label, and its batch, as one text.
QString skuText(const LabelGoods &label)
{
    QStringList parts;
    for (const QString &part : {label.specName, label.colorName, label.sizeName, label.batchCode.value_or(QString())})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('/'));
}
} // namespace

Result<PrintLabelForm::Args> PrintLabelForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariant labels = arguments.toMap().value(QStringLiteral("labels"));
    if (!labels.isValid() || labels.isNull())
        return Args{};
    if (labels.metaType() != QMetaType::fromType<QList<LabelGoods>>())
        return Error{QStringLiteral("labels is no list of labels")};
    return Args{labels.value<QList<LabelGoods>>()};
}

PrintLabelForm::PrintLabelForm(QList<LabelGoods> labels, QWidget *parent)
    : WindowState(parent), m_labels(std::move(labels))
{
    setObjectName(QStringLiteral("PrintLabelForm"));
}

void PrintLabelForm::onWindowClose()
{
    Routes::inst().back();
}

QWidget *PrintLabelForm::title()
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = kBackGlyph;
    p.color = theme.page.text;
    p.infoStyle = ButtonInfoStyle::RIT;
    p.text = buttonLabel(tt(QStringLiteral("标签打印预览")), TextStyle{kTitleSize, QFont::Bold, theme.page.text});
    p.onPressed = [] { Routes::inst().back(); };
    auto *back = new ExIconButton(std::move(p));
    back->setObjectName(QStringLiteral("labelFormBack"));
    return back;
}

QWidget *PrintLabelForm::labelTable(const QList<LabelGoods> &labels)
{
    const ThemeData &theme = currentTheme();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("labelList"));
    auto *grid = new QGridLayout(list);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(8);
    const QStringList heads{tt(QStringLiteral("货品")), tt(QStringLiteral("规格")), tt(QStringLiteral("数量"))};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(plainLabel(heads[c], kTextSize, theme.page.secondaryText, QFont::Bold), 0, c);
    int row = 1;
    for (const LabelGoods &label : labels) {
        grid->addWidget(plainLabel(label.name.value_or(QString()), kTextSize, theme.page.text), row, 0);
        grid->addWidget(plainLabel(skuText(label), kTextSize, theme.page.text), row, 1);
        QLabel *count = plainLabel(roundToQty(label.qty), kTextSize, theme.page.text);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(count, row, 2);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(row, 1);
    return list;
}

QWidget *PrintLabelForm::body()
{
    QWidget *list = labelTable(m_labels);
    list->setFixedWidth(kListWidth);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("labelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(list);

    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 60, 20, 20);
    column->addWidget(scroll, 1);
    return box;
}
