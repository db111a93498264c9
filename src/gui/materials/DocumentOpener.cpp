/*
 * Holds the replaceable opener in a function-local static. openDocumentFile calls it when it is
 * set; otherwise it passes the file's local URL to the desktop services.
 */
#include "gui/materials/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace kq {

namespace {

DocumentOpener& opener()
{
    static DocumentOpener o;
    return o;
}

} // namespace

void setDocumentOpener(DocumentOpener o)
{
    opener() = std::move(o);
}

bool openDocumentFile(const QString& filePath)
{
    if (opener())
        return opener()(filePath);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

} // namespace kq
