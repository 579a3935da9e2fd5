/*
 * Builds the message dialogs for a deletion that is refused or needs confirming. Each coroutine
 * unpacks its arguments, assembles the widgets with DeleteDialogContent and waits in
 * showCustomDialog. A choice button ends that wait by calling popDialog on the content with its
 * answer string, which the coroutine returns unchanged. The close button passes no answer, so the
 * caller gets an invalid variant.
 */
#include "widgets/dialog/goods_delete_dialogs.h"

#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

constexpr int kWidth = 320;
constexpr int kButtonHeight = 40;
constexpr int kCloseGlyph = 0xE620;
const QString kMark = QStringLiteral("┋");

struct Given
{
    QString msg;
    QString code;
};

// A missing key, or an argument that is not a map, yields empty strings and not an error.
Given given(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    return {map.value(QStringLiteral("msg")).toString(), map.value(QStringLiteral("code")).toString()};
}

// The content of one dialog: a head row with the title and a close button that answers nothing,
// the marked message, then the choice buttons added by the caller.
class DeleteDialogContent
{
public:
    // The name prefixes the object names of the inner widgets, so "deleteFail" gives
    // deleteFailTitle, deleteFailClose and deleteFailMsg. Changing it changes how those widgets
    // are found.
    DeleteDialogContent(const QString &name, const QString &title, const QString &msg, const MarkerText &mark)
        : m_content(new QWidget)
    {
        const DialogStyle &s = currentTheme().dialog;
        m_content->setObjectName(name);
        m_column = new QVBoxLayout(m_content);
        m_column->setContentsMargins(20, 12, 20, 20);
        // Layout spacing is off and the gaps are added by hand. The 12 after the message and the
        // 10 before each button put the first button 22 below the text and later ones 10 apart.
        m_column->setSpacing(0);

        auto *head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        auto *heading = plainLabel(title, 15.6, s.text, QFont::Bold);
        heading->setObjectName(name + QStringLiteral("Title"));
        // The stretch gives the title all spare width, which pushes the close button to the right
        // edge.
        head->addWidget(heading, 1);
        ExIconButton::Params close;
        close.icon = kCloseGlyph;
        close.iconSize = 20;
        close.color = s.grey;
        // The handler holds a guarded pointer to the content and not this builder. If the widget
        // has been deleted by the time the handler runs, the pointer is null and nothing is
        // closed.
        QPointer<QWidget> inside(m_content);
        close.onPressed = [inside] {
            if (inside)
                popDialog(inside);
        };
        auto *closeButton = new ExIconButton(std::move(close));
        closeButton->setObjectName(name + QStringLiteral("Close"));
        head->addWidget(closeButton);
        m_column->addLayout(head);
        m_column->addSpacing(12);

        SuperRichText::Options options;
        options.style = RichTextStyle{14.2, QFont::Normal, s.text};
        auto *text = new SuperRichText({mark}, msg, options);
        text->setObjectName(name + QStringLiteral("Msg"));
        // Matches the button width; with the side margins of 20 the content comes to 360 wide.
        text->setFixedWidth(kWidth);
        m_column->addWidget(text);
        m_column->addSpacing(12);
    }

    // A button that closes the dialog with answer.
    QWidget *addChoice(const QString &objectName, const QString &text, const QString &answer, bool primary)
    {
        const DialogStyle &s = currentTheme().dialog;
        ExButton::Params p;
        p.text = text;
        // The primary look is bold text on a filled button whose border has the fill's colour; the
        // others get a plain canvas with a divider-coloured border.
        p.style = TextStyle{14.2, primary ? QFont::Bold : QFont::Normal, primary ? s.onPrimary : s.text};
        p.color = primary ? s.primary : s.canvas;
        p.borderColor = primary ? s.primary : s.divider;
        p.radius = 8;
        p.height = kButtonHeight;
        p.width = kWidth;
        QPointer<QWidget> inside(m_content);
        // The answer is captured by value, since the parameter is only a reference that ends with
        // this call.
        p.onPressed = [inside, answer] {
            if (inside)
                popDialog(inside, answer);
        };
        auto *button = new ExButton(std::move(p));
        button->setObjectName(objectName);
        // Buttons stack in the order of the calls, so the last one added is at the bottom.
        m_column->addSpacing(10);
        m_column->addWidget(button);
        return button;
    }

    QWidget *widget() const { return m_content; }

private:
    // Created without a parent and not deleted by this class; the widget is meant to be handed to
    // showCustomDialog through widget().
    QWidget *m_content;
    QVBoxLayout *m_column;
};

} // namespace

QCoro::Task<QVariant> goodsDeleteFailDialog(QVariant arguments)
{
    const Given g = given(arguments);
    const DialogStyle &s = currentTheme().dialog;
    // The marked parts are given weight and colour but no size of their own, unlike those in
    // goodsDeleteWarnDialog, which asks for 15.6.
    DeleteDialogContent content(QStringLiteral("goodsDeleteFail"), tt(QStringLiteral("删除失败")), g.msg,
                                MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, s.failMark}));
    content.addChoice(QStringLiteral("goodsDeleteFailStop"), tt(QStringLiteral("停用商品")), QStringLiteral("stop"),
                      false);
    // The bill number follows the label after a space, so a code of 1001 ends the button text with
    // "1001".
    content.addChoice(QStringLiteral("goodsDeleteFailView"), tt(QStringLiteral("查看单据")) + u' ' + g.code,
                      QStringLiteral("view"), true);
    // The builder lives in the coroutine's frame, while the widget is passed on by pointer.
    co_return co_await showCustomDialog(content.widget(), {.barrierDismissible = true});
}

QCoro::Task<QVariant> deleteFailDialog(QVariant arguments)
{
    const Given g = given(arguments);
    const DialogStyle &s = currentTheme().dialog;
    DeleteDialogContent content(QStringLiteral("deleteFail"), tt(QStringLiteral("删除失败")), g.msg,
                                MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, s.failMark}));
    // A single choice: here there is nothing to stop in place of deleting.
    content.addChoice(QStringLiteral("deleteFailView"), tt(QStringLiteral("查看单据")), QStringLiteral("view"), true);
    co_return co_await showCustomDialog(content.widget(), {.barrierDismissible = true});
}

QCoro::Task<QVariant> goodsDeleteWarnDialog(QVariant arguments)
{
    const Given g = given(arguments);
    const DialogStyle &s = currentTheme().dialog;
    DeleteDialogContent content(QStringLiteral("goodsDeleteWarn"), tt(QStringLiteral("警示")), g.msg,
                                MarkerText(kMark, RichTextStyle{15.6, QFont::Bold, s.warnMark}));
    content.addChoice(QStringLiteral("goodsDeleteWarnView"), tt(QStringLiteral("查看草稿")) + u' ' + g.code,
                      QStringLiteral("view"), false);
    // "force" is the one answer that asks for the deletion. Closing gives an invalid variant,
    // which a caller must not take for consent.
    content.addChoice(QStringLiteral("goodsDeleteWarnForce"), tt(QStringLiteral("强制删除商品")),
                      QStringLiteral("force"), false);
    // Giving up is the highlighted choice, so the emphasis is not on the destructive one.
    content.addChoice(QStringLiteral("goodsDeleteWarnAbandon"), tt(QStringLiteral("放弃删除商品")),
                      QStringLiteral("abandon"), true);
    co_return co_await showCustomDialog(content.widget(), {.barrierDismissible = false});
}
