#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Renames a SKU type (2 colours, 1 sizes) for the whole firm: asks for the new name (at most 20
// characters, starting with current) and confirms it; then the firm configuration takes the
// name, the server is told, and the module list is loaded again, since the colour and size
// modules are named after the types. The name is kept here whatever the server answers (its
// refusal is a toast). Answers the new name, none when the user ended the rename or typed the
// same name again; nothing is sent then.
QCoro::Task<std::optional<QString>> renameSkuType(qint64 typeId, QString current);
