#pragma once

#include <QString>

class SqlConnection;

// The printed service form of a call and the customer's notice, as HTML laid out on A4
// and written to PDF through Qt's PDF writer: the firm's name, logo and contact lines
// (FIRMA), the call, the customer and system, the fault and the work done, parts and
// labour with their totals, the technician and the signature lines.

// The service form's page. Throws SqlError when the call cannot be read.
QString servisFormuHtml(SqlConnection &con, int servisId);
// The customer's notice: the states they may see, nothing internal.
QString musteriBilgiHtml(SqlConnection &con, int servisId);
// Writes `html` to `dosya` as an A4 PDF with the firm's logo available as "logo".
// False when the file cannot be written.
bool pdfYaz(SqlConnection &con, const QString &html, const QString &dosya, const QString &baslik);
