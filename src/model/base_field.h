#pragma once

#include "entity/other/base_field_config_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// The firm's titles, order and visibility of the main goods fields, kept for the run. A field's
// title reaches the screens through the translation table: the firm's title is entered there as
// the translation of the field's Chinese key.
class BaseField
{
public:
    BaseField() = delete;

    // The keys of the built-in fields.
    static inline const QString kImageKey = QStringLiteral("主图");
    static inline const QString kCodeKey = QStringLiteral("货号");
    static inline const QString kNameKey = QStringLiteral("品名");
    static inline const QString kBarcodeKey = QStringLiteral("条码");
    static inline const QString kCommentKey = QStringLiteral("备注");
    static inline const QString kDescriptionKey = QStringLiteral("说明");

    // The six built-in fields ("主图", "货号", "品名", "条码", "备注", "说明"), titled in the
    // language current when first asked; never changes.
    static const QList<BaseFieldConfigData> &defaultFieldList();
    // The firm's fields in the firm's order: copies of the built-in ones until a list is loaded.
    static QList<BaseFieldConfigData> &goodsFieldList();

    // True unless "品名" stands before "货号" (a missing field counts as position -1); true for
    // an empty list. Goods rows show the code before the name while it holds.
    static bool codeBeforeName() { return s_codeBeforeName; }
    static bool codeFirst() { return s_codeBeforeName; }
    // True when "主图" is missing, shown (state 1), or the list is empty.
    static bool showMainImage() { return s_showMainImage; }

    // GET "other/config/base_field" for the goods fields; a non-empty answer replaces the list
    // and enters its titles into the current language's table. Empty or failed: nothing changes.
    static QCoro::Task<void> loadBaseGoodsFieldConfig();
    // A list the settings page saved: it becomes the firm's list, each title enters the current
    // language's table as typed, and the flags follow.
    static void setGoodsFieldList(QList<BaseFieldConfigData> fields);
    // After a language switch: every title becomes the current translation of its key.
    static void transFieldTitle();
    // Recomputes the two flags from goodsFieldList().
    static void updateState();

    // Tests: back to the built-in list and flags.
    static void resetForTest();

private:
    static inline bool s_codeBeforeName = true;
    static inline bool s_showMainImage = true;
};
