#pragma once

#include "entity/other/prt_field_entity.h"
#include "model/print_model.h"
#include "util/result.h"

#include <QList>
#include <QVariant>

#include <memory>

// What the template editor hands the editor of one of its rows. The groups are the editor page's
// own lists, refilled in place when the catalogue arrives, so an editor opened before that sees
// them once they are there. The row is the very entry of PrintModel::templateRows that is edited
// (none for a new row): the editors change it in place, and nothing else changes the editor's
// rows while one of them is open.
struct PrintRowEditorArgs
{
    std::shared_ptr<QList<PrtFieldData>> groups;
    PrintRow *row = nullptr;
    qint64 rowOrder = 0;

    // The row editors are opened only by the template editor, never by name.
    static Result<PrintRowEditorArgs> fromVariant(const QVariant &)
    {
        return makeError(QStringLiteral("a template row editor is opened by the template editor"));
    }
};
