#pragma once

#include "print/template/print_edit_template_page.h"

#include "entity/other/template_list_entity.h"

#include <QList>
#include <QString>

class ExButton;

// The gallery of the service's ready-made print templates, as preview cards two to a row. A
// click on a card copies that template into the firm's for the page's bill type (after a
// confirmation) and closes the gallery with the new template's id; "添加" starts a blank 80 mm
// template in the template editor instead, and a save there closes the gallery with its id.
class PrintSelectTemplatePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintSelectTemplatePage";
    using Args = PrintTemplateArgs;

    explicit PrintSelectTemplatePage(const Args &args, QWidget *parent = nullptr);

    // The picture of a system template in a language: "assets/images/other/temp" + id, "e" for a
    // language whose code does not start with "zh", ".webp".
    static QString picturePath(qint64 templateId, const QString &languageCode);
    // The caption of a card: the translated name, the width in mm and "连续" or "分页".
    static QString captionOf(const TemplateListData &entry);

    const Args &args() const { return m_args; }
    const QList<TemplateListData> &templates() const { return m_templates; }
    // One card per template, in list order.
    const QList<QWidget *> &cards() const { return m_cards; }
    ExButton *addButton() const { return m_add; }
    // The card with the pointer's frame, or -1.
    int hoverIndex() const { return m_hover; }

protected:
    QCoro::Task<void> loadData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;

private:
    void setHover(int index);
    QCoro::Task<void> pick(qint64 systemTemplateId);
    // Copies a system template for a bill type; the new template's id, or none.
    QCoro::Task<std::optional<qint64>> postSysTemplate(qint64 systemTemplateId, qint64 billTypeId);
    QCoro::Task<void> addBlank();

    Args m_args;
    QList<TemplateListData> m_templates;
    QList<QWidget *> m_cards;
    ExButton *m_add = nullptr;
    int m_hover = -1;
    bool m_busy = false;
};
