#include "widgets/list/bottom_data_sheet.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/sheet_box.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

// The modal bottom sheet's barrier: black at about 67 %.
const QColor kBottomBarrier = QColor::fromRgba(0xAA000000);

// A sheet box across the root's width on the bottom edge, at most maxShare of the root's height,
// over a barrier that a tap dismisses.
DialogRoute *openOnBottomEdge(SheetBox *box, double maxShare, const QColor &barrier)
{
    QWidget *root = DialogEnv::root();
    box->setMaximumHeight(int(root->height() * maxShare));
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(box);
    return DialogRoute::open(page, box, {true, barrier});
}

ExIconButton *closeButton(QWidget *box)
{
    ExIconButton::Params p;
    p.icon = 0xE7BA;
    p.iconSize = 18;
    p.padding = {};
    p.iconPadding = {};
    p.width = 45;
    p.height = 45;
    p.borderRadius = CornerRadii{10, 0, 10, 0};
    p.onPressed = [box] { popDialog(box); };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("sheetClose"));
    return button;
}

} // namespace

QCoro::Task<QVariant> showBottomWidget(QWidget *child)
{
    if (!DialogEnv::root()) {
        delete child;
        co_return QVariant();
    }
    auto *box = new SheetBox(currentTheme().general.card, CornerRadii::top(currentTheme().dialog.dialogRadius));
    box->setObjectName(QStringLiteral("bottomWidgetSheet"));
    Column{child}.attachTo(box);
    DialogRoute *route = openOnBottomEdge(box, 0.85, kBottomBarrier);
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

QCoro::Task<QVariant> showBottomScrollSheet(QWidget *child, BottomScrollSheetArgs args)
{
    QWidget *root = DialogEnv::root();
    if (!root) {
        delete child;
        qDeleteAll(args.actions);
        co_return QVariant();
    }
    MousePanScrollViewOptions scroll;
    scroll.padding = args.padding;
    scroll.shrinkWrap = true;
    auto *view = new MousePanScrollView(child, scroll);
    view->setObjectName(QStringLiteral("sheetScroll"));
    const auto &theme = currentTheme();
    const bool desktop = DialogEnv::desktopMode();
    // The content fills its background with the window colour: make that the sheet's own.
    const QColor fill = !desktop     ? theme.general.dialogBackground
                        : args.title ? theme.dialog.scaffoldBackground
                                     : theme.dialog.card;
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, fill);
    view->setPalette(pal);

    if (desktop) {
        view->setMaximumHeight(int(root->height() * 0.8));
        ScaffoldDialogArgs s;
        s.actions = args.actions;
        s.barrierDismissible = args.barrierDismissible.value_or(true);
        s.height = args.height;
        s.title = args.title;
        s.width = 400;
        co_return co_await showScaffoldDialog(view, std::move(s));
    }

    auto *box = new SheetBox(theme.general.dialogBackground, CornerRadii::top(theme.dialog.dialogRadius));
    box->setObjectName(QStringLiteral("bottomScrollSheet"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (args.title) {
        auto *title = new QLabel(*args.title);
        title->setObjectName(QStringLiteral("sheetTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setFont(sysFont(15.6, QFont::Bold));
        title->setAlignment(Qt::AlignCenter);
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, theme.dialog.text);
        title->setPalette(pal);
        QWidget *trailing = nullptr;
        if (args.actions.isEmpty()) {
            trailing = new QWidget;
            trailing->setFixedSize(45, 45);
        } else {
            trailing = new QWidget;
            auto *row = new QHBoxLayout(trailing);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            for (QWidget *a : args.actions)
                row->addWidget(a);
        }
        column->addLayout(Row{closeButton(box), flex(1, title), trailing}.build());
    } else {
        qDeleteAll(args.actions);
    }
    column->addWidget(view, 1);
    DialogRoute *route = openOnBottomEdge(box, 0.75, theme.dialog.barrier);
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

namespace {

// One line of text, cut with an ellipsis at the width it is given.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString &text) : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
    }
};

} // namespace

QWidget *sheet_detail::nameTile(const QString &name)
{
    auto *label = new ElidedLabel(name);
    label->setObjectName(QStringLiteral("sheetName"));
    label->setFont(sysFont(14.2));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QCoro::Task<std::optional<sheet_detail::Records>> sheet_detail::showErasedDataListSheet(ErasedArgs args)
{
    delete args.emptyWidget;
    co_return std::nullopt;
}
