#pragma once

#include "entity/other/template_list_entity.h"
#include "util/result.h"
#include "widgets/screen/window_state.h"

#include <QList>
#include <QVariant>

#include <qcoro/qcorotask.h>

class ExButton;
class TextEditor;

// The arguments of both template screens: the bill type the template is for. Opened by name they
// read a map with "billTypeId", or the id itself.
struct PrintTemplateArgs
{
    qint64 billTypeId = 0;
    static Result<PrintTemplateArgs> fromVariant(const QVariant &arguments);
};

// The template editor of the print windows, in a small form until the full editor lands: it
// edits the name of the print model's current template, the template shown by the print window
// that opened it. A save the server accepts closes it with 0; a refused one leaves it open;
// "关闭" leaves it without a value.
class PrintEditTemplatePage : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditTemplatePage";
    using Args = PrintTemplateArgs;

    explicit PrintEditTemplatePage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    TextEditor *nameEditor() const { return m_name; }
    ExButton *saveButton() const { return m_save; }
    ExButton *closeButton() const { return m_close; }

    void onWindowClose() override;

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    QCoro::Task<void> save();

    Args m_args;
    TextEditor *m_name = nullptr;
    ExButton *m_save = nullptr;
    ExButton *m_close = nullptr;
    bool m_saving = false;
};
