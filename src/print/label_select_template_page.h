#pragma once

#include "entity/other/label_template_entity.h"
#include "model/print_label_model.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

class ExIconButton;

// The firm's label templates as small drawn cards, two to a row. A tap on a card closes the
// picker with that template (a QVariant holding a LabelTemplateData); a long press offers to
// copy or delete it; "添加" opens the editor on a new 40 × 30 mm template. Left any other way,
// the picker answers nothing.
class LabelSelectTemplateWidget : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"LabelSelectTemplateWidget";
    struct Args
    {
        // The first label of the printing list (an empty one when there is none): the editor
        // shows its photo in goods-photo elements.
        LabelGoods goods;
        // Reads an Args; none gives an empty goods, anything else is refused.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit LabelSelectTemplateWidget(const Args &args, QWidget *parent = nullptr);

    // The pixels per millimetre of a card of a label labelWidth mm wide in a body bodyWidth
    // pixels wide: two cards and three gaps of 10 share the width.
    static double cardScale(int bodyWidth, qint64 labelWidth);
    // "name w*h", as a card's caption.
    static QString captionOf(const LabelTemplateData &tmpl);
    // What a card draws of an element: its value, or its title and a dashed blank when it has none.
    static QString cardDataOf(const LabelTemplateDataFields &field);

    const Args &args() const { return m_args; }
    const QList<LabelTemplateData> &templateList() const { return m_templateList; }
    // The cards as built last, in list order; each card's "labelBox" child is the drawn label.
    const QList<QWidget *> &cards() const { return m_cards; }
    ExIconButton *addButton() const { return m_add; }
    // How long a press is held before it counts as a long press (the theme's time by default).
    void setLongPressMs(int ms) { m_longPressMs = ms; }

protected:
    QCoro::Task<void> loadData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;

private:
    QWidget *buildCard(const LabelTemplateData &tmpl, double scale);
    void tapCard(int index);
    QCoro::Task<void> holdCard(int index);
    QCoro::Task<void> copyTemplate(LabelTemplateData tmpl);
    QCoro::Task<void> deleteTemplate(LabelTemplateData tmpl);
    // Asks the question; on yes sends {"id": id} and loads the list again on success.
    QCoro::Task<void> confirmAndSend(QString question, Method method, QString path, qint64 id);
    QCoro::Task<void> addTemplate();

    Args m_args;
    QList<LabelTemplateData> m_templateList;
    QList<QWidget *> m_cards;
    ExIconButton *m_add = nullptr;
    int m_longPressMs = -1;
    bool m_busy = false;
};

// A picked template travels as the picker's answer.
Q_DECLARE_METATYPE(LabelTemplateData)
Q_DECLARE_METATYPE(LabelSelectTemplateWidget::Args)
