#pragma once

#include <QString>

struct RecordReceipt;

// A receipt as a one-page A5 PDF (QPdfWriter) in our own layout. The Chinese text is set in
// the CJK font of the kit, whose glyphs are embedded in the file, so it prints the same on a
// machine without CJK fonts.
class ReceiptWriter
{
public:
    // Writes (or replaces) the file; on failure the file is left as it was and *error says
    // why.
    static bool write(const QString& path, const RecordReceipt& receipt, QString* error = nullptr);
};
