#pragma once

#include "model/print_label_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QtyEditor;
class SuperRichText;

// The labels to print, grouped by goods, with the number of labels of each line. The numbers
// are changed in the caller's list at once; "保存" closes the page with true so that the caller
// takes them into account, leaving it any other way answers nothing.
class LabelSelectGoodsWidget : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"LabelSelectGoodsWidget";
    struct Args
    {
        // The printing screen's labels, shared with it; never null once read.
        std::shared_ptr<QList<LabelGoods>> goodsList;
        // Reads an Args; none gives an empty list, anything else is refused.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit LabelSelectGoodsWidget(const Args &args, QWidget *parent = nullptr);

    // How many goods have lines with a number other than 0, and the sum of those numbers.
    struct Counts
    {
        int goodsCount = 0;
        double labelTotal = 0;
    };
    static Counts countsOf(const QList<LabelGoods> &lines);
    // The line's text: "spec_name", then "/color_name" and "/size_name" when they are not empty.
    static QString lineText(const LabelGoods &line);

    const std::shared_ptr<QList<LabelGoods>> &goodsList() const { return m_args.goodsList; }
    int goodsCount() const { return m_counts.goodsCount; }
    double labelTotal() const { return m_counts.labelTotal; }
    // The quantity controls shown: one per group head (in group order), and the one of a line
    // (nullptr while it is not built).
    QList<QtyEditor *> headEditors() const;
    QtyEditor *lineEditor(qsizetype index) const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    void refreshGoodsCount();
    // Changes every line of goods id (a group head's control), or one line; then counts again.
    void changeGoods(qint64 id, const std::function<void(LabelGoods &)> &change);
    void changeLine(qsizetype index, const std::function<void(LabelGoods &)> &change);
    void showQuantities();

    Args m_args;
    Counts m_counts;
    QList<QPointer<QtyEditor>> m_headEditors;
    QList<qint64> m_headIds; // of each head editor
    QList<QPointer<QtyEditor>> m_lineEditors;
    SuperRichText *m_goodsText = nullptr;
    SuperRichText *m_totalText = nullptr;
};

Q_DECLARE_METATYPE(LabelSelectGoodsWidget::Args)
