#pragma once

#include "print/template/print_edit_template_page.h"

// The gallery of the system's print templates for a bill type, in a small form until the full
// gallery lands: a list of their names. A tap asks "确认添加此打印模板？"; once the server has
// copied the template into the firm's, the gallery closes with the new template's id. "关闭"
// leaves it without a value.
class PrintSelectTemplatePage : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintSelectTemplatePage";
    using Args = PrintTemplateArgs;

    explicit PrintSelectTemplatePage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    const QList<TemplateListData> &templates() const { return m_templates; }
    QList<ExButton *> entries() const { return m_entries; }
    ExButton *closeButton() const { return m_close; }

    void onWindowClose() override;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QWidget *body() override;

private:
    QCoro::Task<void> pick(qint64 systemTemplateId);

    Args m_args;
    QList<TemplateListData> m_templates;
    QList<ExButton *> m_entries;
    ExButton *m_close = nullptr;
    bool m_loaded = false;
    bool m_adding = false;
};
