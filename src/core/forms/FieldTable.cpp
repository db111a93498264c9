/*
 * Turns a field's key and read rules into concrete behaviour: the characters its input box
 * accepts, and the text a stored column shows once it is back in its field.
 */
#include "core/forms/FieldTable.h"

#include "core/forms/CancelChecks.h"
#include "core/forms/CancelStore.h"
#include "core/forms/FieldStore.h"

namespace kq {

QString allowedKeys(FieldKeys keys)
{
    switch (keys) {
    case FieldKeys::DigitsAndPoint:
        return QStringLiteral("0123456789.");
    case FieldKeys::Telephone:
        return QStringLiteral("0123456789.()-");
    case FieldKeys::PermitNumber:
        return PermitNoChars;
    case FieldKeys::Any:
        break;
    }
    // FieldKeys::Any reaches this line and gets an empty string, which means no restriction.
    return {};
}

QString storedFieldText(const QString& stored, FieldRead read)
{
    switch (read) {
    case FieldRead::Trimmed:
        return stored.trimmed();
    case FieldRead::Day:
        return StoredDayText(stored);
    case FieldRead::AsStored:
        break;
    }
    return stored;
}

} // namespace kq
