#pragma once

#include "entity/other/prt_field_entity.h"
#include "model/print_model.h"
#include "print/template/print_row_editor_args.h"
#include "util/deferred_call.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ClickItem;
class ExIconButton;
class MousePanScrollView;
class PopMenuButton;
class QAbstractButton;
class QVBoxLayout;

// The arguments of both template screens: the bill type the template is for. Opened by name they
// read a map with "billTypeId", or the id itself.
struct PrintTemplateArgs
{
    qint64 billTypeId = 0;
    static Result<PrintTemplateArgs> fromVariant(const QVariant &arguments);
};

// The editor of the print model's current template: its name, the bill types it serves, its
// paper and its rows, each row edited on the editor of its kind. Rows and paper change the shared
// model at once; the name and the bill types reach the template only when it is saved. A save
// the server accepts (or one answered without a code) closes the page with that code; a refused
// one keeps it open. Only a user with the template right may use it.
class PrintEditTemplatePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditTemplatePage";
    using Args = PrintTemplateArgs;
    using Groups = std::shared_ptr<QList<PrtFieldData>>;

    explicit PrintEditTemplatePage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    const QString &templateName() const { return m_name; }
    const QList<qint64> &billTypeIds() const { return m_billTypeIds; }
    // The chosen types' names joined with ",", "全部" while none is chosen.
    QString billTypeNames() const;
    // The whole catalogue, and its text and table groups as the row editors get them.
    const QList<PrtFieldData> &fieldList() const { return m_fieldList; }
    const Groups &textGroups() const { return m_textGroups; }
    const Groups &tableGroups() const { return m_tableGroups; }

    // What the page shows now.
    PopMenuButton *paperButton() const { return m_paperButton; }
    QString paperText() const;
    QWidget *paper() const { return m_paper; }
    // One tile per editor row, and the plus buttons: one above each row, then the last one.
    const QList<QWidget *> &rowTiles() const { return m_rowTiles; }
    const QList<ExIconButton *> &plusButtons() const { return m_plusButtons; }
    ClickItem *nameItem() const { return m_nameItem; }
    ClickItem *billTypeItem() const { return m_billTypeItem; }
    ExIconButton *helpButton() const { return m_helpButton; }
    QAbstractButton *saveAction() const { return m_saveAction; }

    // The row editor opened last: its route name and what it was given.
    struct OpenedEditor
    {
        QString route;
        PrintRowEditorArgs args;
    };
    const std::optional<OpenedEditor> &lastEditor() const { return m_lastEditor; }

protected:
    QCoro::Task<void> loadData() override;
    void onShow() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> loadFieldList();
    // Redraws the paper bar, the rows and the two items on the next turn of the event loop, so
    // that no widget goes while one of its own handlers runs.
    void scheduleRedraw();
    void redraw();
    QWidget *buildPaperBar();
    QWidget *buildRows();
    void choosePaper(int index);
    // With no index: asks which kind of row to add at order; with one: opens that row's editor.
    QCoro::Task<void> goSelectPageType(std::optional<qsizetype> index, qint64 rowOrder);
    QCoro::Task<void> openEditor(QString rowType, PrintRow *row, qint64 rowOrder);
    QCoro::Task<void> editName();
    QCoro::Task<void> editBillTypes();
    QCoro::Task<void> save();

    Args m_args;
    bool m_denied = false;
    bool m_saving = false;
    DeferredCall m_redraw{this, [this] { redraw(); }};
    QString m_name;
    QList<qint64> m_billTypeIds;
    QList<PrtFieldData> m_fieldList;
    Groups m_textGroups = std::make_shared<QList<PrtFieldData>>();
    Groups m_tableGroups = std::make_shared<QList<PrtFieldData>>();

    QPointer<QVBoxLayout> m_paperBarBox;
    QPointer<QVBoxLayout> m_rowsBox;
    QPointer<MousePanScrollView> m_paperView;
    QPointer<QWidget> m_paperBar;
    QPointer<QWidget> m_rows;
    PopMenuButton *m_paperButton = nullptr;
    QWidget *m_paper = nullptr;
    QList<QWidget *> m_rowTiles;
    QList<ExIconButton *> m_plusButtons;
    ClickItem *m_nameItem = nullptr;
    ClickItem *m_billTypeItem = nullptr;
    ExIconButton *m_helpButton = nullptr;
    QAbstractButton *m_saveAction = nullptr;
    std::optional<OpenedEditor> m_lastEditor;
};
