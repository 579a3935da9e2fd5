/*
 * Shows how an upload of goods or partners ended and offers the next step. Each of the two dialog
 * coroutines unpacks its arguments with resultOf, fills a ResultContent and awaits the dialog that
 * shows it. The count of failed rows picks the branch: from 1 up, the main button saves the
 * refused rows through saveRefusedRows; at 0 it leads to the imported records through
 * openImported. installExcelUploadDialogs ties both coroutines to their route names and has to run
 * before either is opened by name.
 */
#include "forms/base/excel/excel_dialogs.h"

#include "model/excel_model.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

#include <functional>

// The result dialogs of the goods and partner uploads: a summary, and either the way to the list
// of what was imported or the save of the workbook of refused rows.

namespace {

// The width of the wrapped texts; the content adds its side margins to it.
constexpr int kWidth = 360;
constexpr int kButtonHeight = 40;

struct UploadResult
{
    // The number of rows that failed; 0 means that all were imported.
    qint64 code = 0;
    QString msg;
    QString data; // Base64 of the refused rows' workbook
    QString title;
};

// A missing key reads as 0 or as an empty text, so arguments without "code" are shown as an import
// without failures.
UploadResult resultOf(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    return {map.value(QStringLiteral("code")).toLongLong(), map.value(QStringLiteral("msg")).toString(),
            map.value(QStringLiteral("data")).toString(), map.value(QStringLiteral("title")).toString()};
}

// The workbook is saved as the server sent it. Base64 that does not decode saves nothing.
QCoro::Task<void> saveRefusedRows(QString data, QString fileName)
{
    // Both ways to fail, bad data and a failed save, report through this one toast, with the
    // reason put in for %s.
    const auto fail = [](const QString &reason) { uiToast(ttArgs(QStringLiteral("excel导出失败: %s"), {reason})); };
    // Without the abort flag Qt skips characters that are not Base64 and returns what is left,
    // which would be saved as a damaged workbook.
    const auto decoded = QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty text decodes without an error to zero bytes, so the result's size is checked as
    // well.
    if (!decoded || decoded.decoded.isEmpty()) {
        fail(tt(QStringLiteral("服务器未返回有效的文件数据")));
        co_return;
    }
    const Result<std::optional<QString>> saved =
        co_await MediaPicker::shareBytesFile(decoded.decoded, fileName + randomNumStr(), ExcelModel::mimeType);
    if (!saved)
        fail(saved.error().message);
}

// The list form of the imported records as a new tab (its module's right decides), or the phone
// page of that name. On the desktop the dialog closes first.
void openImported(const QWidget *inside, const QString &formRoute, const QVariant &formArguments,
                  const QString &pageRoute)
{
    // The phone branch opens the page by its name alone: formRoute and formArguments are not used,
    // and the dialog is not closed here.
    if (!ENV::desktopMode) {
        Routes::inst().toNamed(pageRoute); // not awaited
        return;
    }
    // The widget serves only to find its dialog and is not touched again after this call.
    popDialog(inside);
    FormRoutes::inst().newTab(FormRoutes::named(formRoute, formArguments), formRoute, formArguments);
}

// Builds the content from top to bottom: the constructor adds heading and message, and each later
// call appends below them, so addFailure has to come before addButtons. It does not delete its
// widget, which starts without a parent and is meant to be handed to showCustomDialog.
class ResultContent
{
public:
    ResultContent(const QString &title, const QString &message) : m_content(new QWidget)
    {
        const DialogStyle &s = currentTheme().dialog;
        m_content->setObjectName(QStringLiteral("excelUploadResult"));
        // 360 for the texts plus the side margins of 20 each gives 400.
        m_content->setFixedWidth(kWidth + 40);
        m_column = new QVBoxLayout(m_content);
        m_column->setContentsMargins(20, 16, 20, 20);
        m_column->setSpacing(12);
        QLabel *heading = plainLabel(title, 16, s.text, QFont::Bold);
        heading->setObjectName(QStringLiteral("excelUploadResultTitle"));
        heading->setAlignment(Qt::AlignCenter);
        m_column->addWidget(heading);
        m_column->addWidget(text(QStringLiteral("excelUploadResultMsg"), message, s.text));
    }

    void addFailure(const QString &message)
    {
        m_column->addWidget(text(QStringLiteral("excelUploadResultFailed"), message, currentTheme().dialog.failMark));
    }

    // The row of buttons: "返回" (when asked for) and the wide main one.
    void addButtons(bool back, const QString &objectName, const QString &text, std::function<void()> onPressed)
    {
        const DialogStyle &s = currentTheme().dialog;
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        if (back) {
            // The handler holds a QPointer, which turns null when the content is deleted, so a
            // late press does nothing instead of using a dead widget.
            QPointer<QWidget> inside(m_content);
            auto *button = makeButton(tt(QStringLiteral("返回")), s.grey, [inside] {
                if (inside)
                    popDialog(inside);
            });
            button->setObjectName(QStringLiteral("excelUploadResultBack"));
            row->addWidget(button, 1);
        }
        // Here text is the parameter, which hides the static helper of the same name. The main
        // button has stretch 2 against 1 for "返回", and the row to itself when there is none.
        auto *main = makeButton(text, s.primary, std::move(onPressed));
        main->setObjectName(objectName);
        row->addWidget(main, 2);
        m_column->addSpacing(8);
        m_column->addLayout(row);
    }

    QWidget *widget() const { return m_content; }

private:
    static QLabel *text(const QString &objectName, const QString &message, const QColor &color)
    {
        QLabel *label = plainLabel(message, 14.2, color);
        label->setObjectName(objectName);
        label->setWordWrap(true);
        // A wrapped label needs a known width to work out its height; fixed at 360, long server
        // messages add lines rather than widen the dialog.
        label->setFixedWidth(kWidth);
        return label;
    }

    // The handler is moved into the button's parameters, so whatever it captures must be held by
    // value or guarded.
    static ExButton *makeButton(const QString &text, const QColor &color, std::function<void()> onPressed)
    {
        const DialogStyle &s = currentTheme().dialog;
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{14.2, QFont::Bold, s.onPrimary};
        p.color = color;
        p.borderColor = color;
        p.radius = 8;
        p.height = kButtonHeight;
        p.onPressed = std::move(onPressed);
        return new ExButton(std::move(p));
    }

    QWidget *m_content;
    QVBoxLayout *m_column;
};

// The local content object lives in the coroutine's frame until the dialog is answered. The
// handlers still capture only copies or a guarded pointer, never the object itself.
QCoro::Task<QVariant> goodsUploadResult(QVariant arguments)
{
    const UploadResult r = resultOf(arguments);
    ResultContent content(tt(QStringLiteral("提示")),
                          ttArgs(QStringLiteral("已完成导入，%s，请到货品资料模块中查看导入的货品"), {r.msg}));
    // With code 3 the text names 3 failed goods and the main button saves their workbook; with
    // code 0 it opens the goods list instead.
    if (r.code >= 1) {
        content.addFailure(ttArgs(
            QStringLiteral("有%s个货品导入失败，\n系统已为你生成了excel文件及失败原因，可下载查看，修改后，重新导入."),
            {QString::number(r.code)}));
        // The handler keeps its own copy of the Base64 text and leaves the dialog open, so the
        // workbook can be saved again with another press.
        content.addButtons(true, QStringLiteral("excelUploadResultSave"), tt(QStringLiteral("查看未导入货品列表")),
                           [data = r.data] {
                               saveRefusedRows(data, tt(QStringLiteral("未导入货品列表"))); // not awaited
                           });
    } else {
        QPointer<const QWidget> guard(content.widget());
        content.addButtons(true, QStringLiteral("excelUploadResultOpen"), tt(QStringLiteral("进入货品资料")), [guard] {
            if (guard)
                openImported(guard, QStringLiteral("GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}},
                             QStringLiteral("GoodsListPage"));
        });
    }
    // The barrier does not dismiss this dialog; both branches therefore ask for the "返回" button.
    co_return co_await showCustomDialog(content.widget(), {.barrierDismissible = false});
}

QCoro::Task<QVariant> tpUploadResult(QVariant arguments)
{
    const UploadResult r = resultOf(arguments);
    // For display only; the choice of the list below compares r.title, which stays untranslated.
    const QString kind = tt(r.title);
    ResultContent content(kind + u' ' + tt(QStringLiteral("导入")),
                          ttArgs(QStringLiteral("已完成导入，%s。请到 %s 模块中查看导入数据"), {r.msg, kind}));
    if (r.code >= 1) {
        content.addFailure(ttArgs(
            QStringLiteral(
                "有 %s 个往来单位导入失败，\n系统已为你生成了excel文件及失败原因，可下载查看，修改后，重新导入."),
            {QString::number(r.code)}));
        // No "返回" button in this branch, so the dialog relies on the dismissible barrier set below
        // to be closed without saving.
        content.addButtons(false, QStringLiteral("excelUploadResultSave"), tt(QStringLiteral("查看未导入往来单位列表")),
                           [data = r.data, name = ttArgs(QStringLiteral("未导入%s列表"), {kind})] {
                               saveRefusedRows(data, name); // not awaited
                           });
    } else {
        // "供应商" gives SupplierListForm, any other title CustomerListForm. The same name serves as
        // form route on the desktop and as page route on the phone, unlike the goods list, which
        // has two names.
        const QString route = r.title == QStringLiteral("供应商") ? QStringLiteral("SupplierListForm")
                                                                  : QStringLiteral("CustomerListForm");
        QPointer<const QWidget> guard(content.widget());
        content.addButtons(true, QStringLiteral("excelUploadResultOpen"), ttArgs(QStringLiteral("进入%s资料"), {kind}),
                           [guard, route] {
                               if (guard)
                                   openImported(guard, route, QVariant(), route);
                           });
    }
    co_return co_await showCustomDialog(content.widget(), {.barrierDismissible = true});
}

} // namespace

// Only the functions are registered; the content is built anew each time a route is opened.
void installExcelUploadDialogs()
{
    DialogRegistry::add(ExcelModel::goodsUploadResultRoute, goodsUploadResult);
    DialogRegistry::add(ExcelModel::tpUploadResultRoute, tpUploadResult);
}
