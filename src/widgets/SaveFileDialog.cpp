/*
 * Asks for a save file name and makes sure a name without an extension gets the first extension of
 * the selected filter. filterExtensions pulls the "*.ext" patterns out of a name filter, and
 * withFilterExtension decides whether a name already ends in an extension. The dialog subclass
 * applies this to the typed name inside accept(), so the base accept() works on the extended name.
 * askSaveFileName then applies it once more to the name the dialog returns.
 */
#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

bool looksLikeExtension(const QString& suffix)
{
    // The lookahead demands at least one letter, then the whole suffix must be 1 to 4 letters or
    // digits: "bmp" and "mp3" match, while "05", "02" and the five-character "jpeg1" do not.
    static const QRegularExpression pattern(QStringLiteral("^(?=[0-9]*[A-Za-z])[A-Za-z0-9]{1,4}$"));
    return pattern.match(suffix).hasMatch();
}

// The dialog of the widgets gives the typed name its extension when it is
// accepted, so that its own check for an existing file sees the name that
// is written; a native dialog adds it itself.
class SaveFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        // This is the name edit of the widget-based dialog, looked up by object name; when it is
        // not found, the typed name is left as it is.
        QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QStringList files = selectedFiles();
        // Only a single selected file with a non-empty typed name is changed.
        if (edit && files.size() == 1 && !edit->text().isEmpty()) {
            const QString named = withFilterExtension(files.first(), selectedNameFilter());
            // The edit is rewritten only when the extension actually changed the name.
            if (named != files.first())
                edit->setText(named);
        }
        QFileDialog::accept();
    }
};

} // namespace

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filters)
{
    SaveFileDialog dialog(parent, caption, proposed, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Cancelling or closing the dialog gives an empty text.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString fileName = dialog.selectedFiles().value(0);
    // The extension is applied again to the returned name; a name that already ends in an
    // extension comes back unchanged.
    return fileName.isEmpty() ? QString() : withFilterExtension(fileName, dialog.selectedNameFilter());
}

QStringList filterExtensions(const QString& nameFilter)
{
    QString patterns = nameFilter;
    // The last parentheses are taken: "Images (old) (*.png *.bmp)" gives "*.png *.bmp". Without
    // them, the whole filter is split into patterns.
    const int open = nameFilter.lastIndexOf(QLatin1Char('('));
    const int close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && close > open)
        patterns = nameFilter.mid(open + 1, close - open - 1);
    // Only "*.ext" counts, where ext has no wildcard or bracket, so "*.*", "*.t?t" and "*" give no
    // extension.
    static const QRegularExpression extension(QStringLiteral("^\\*\\.([^*?\\[\\]]+)$"));
    QStringList extensions;
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = extension.match(pattern);
        if (match.hasMatch())
            extensions << match.captured(1);
    }
    return extensions;
}

QString withFilterExtension(const QString& fileName, const QString& nameFilter)
{
    const QStringList extensions = filterExtensions(nameFilter);
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    if (extensions.isEmpty() || name.isEmpty() || info.isDir())
        return fileName;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 means a leading dot, as in ".profile", is not an extension, so such a name still
    // gets one.
    if (dot > 0) {
        const QString suffix = name.mid(dot + 1);
        // Example: "report 14.23.05" with the filter "CSV (*.csv)" has the suffix "05", which is
        // neither a filter extension nor extension-like, so the result is "report 14.23.05.csv".
        if (extensions.contains(suffix, Qt::CaseInsensitive) || looksLikeExtension(suffix))
            return fileName;
    }
    // "wave." means "wave" to the user.
    return fileName.endsWith(QLatin1Char('.')) ? fileName + extensions.first()
                                               : fileName + QLatin1Char('.') + extensions.first();
}
