/*
 * Runs the shared part of a small record editor: a derived class supplies the fields and the
 * request, and this class does the layout, the save lock and the closing. buildBody makes the
 * column before it calls buildFields, because addField puts its editors into that column.
 */
#include "pages/base/record_edit_page.h"

#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

RecordEditPage::RecordEditPage(const QString &objectName, const QString &titleText) : m_title(titleText)
{
    setObjectName(objectName);
}

QWidget *RecordEditPage::title()
{
    auto *t = new QLabel(m_title);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *RecordEditPage::buildBody()
{
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(12, 12, 12, 12);
    buildFields();
    // The stretch comes after the fields and keeps them at the top; a field added later would land
    // below it.
    m_column->addStretch(1);
    return body;
}

TextEditor *RecordEditPage::addField(const QString &titleText, const QString &value, bool autofocus,
                                     std::function<void(const QString &)> onChanged)
{
    ItemEditor::Params p;
    p.title = new QLabel(titleText);
    p.titleWidth = 80;
    p.iniValue = value;
    p.autofocus = autofocus;
    // Without a callback the default in Params stays as it is.
    if (onChanged)
        p.onChanged = std::move(onChanged);
    auto *editor = new ItemEditor(std::move(p));
    m_column->addWidget(editor);
    return editor->editor();
}

void RecordEditPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> RecordEditPage::save()
{
    // One save at a time: a second one would store the record twice.
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<RecordEditPage> alive(this);
    const std::optional<QVariant> saved = co_await saveRecord();
    if (!alive)
        co_return;
    // The lock is released after a refusal too, so the user can correct the text and save again.
    m_saving = false;
    if (saved)
        Routes::inst().back(*saved);
}
