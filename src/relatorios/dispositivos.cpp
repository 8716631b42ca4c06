/*
 * Writes a laid-out report document to a file as PDF, HTML, RTF, XLSX, BMP or JPEG, with
 * SalvaDocumento choosing the writer. Each writer builds its output in memory (XLSX in a temporary
 * file read back) and only then hands the bytes to GravaArquivoInteiro. Between pages or rows,
 * each writer checks GeracaoCancelada and reports progress through InformaProgresso. The PDF and
 * image writers paint whole pages through PintaPagina and ImagemPagina, and HTML places each
 * printed item at its millimetre position. RTF keeps only the texts, grouped into lines, and XLSX
 * writes the detail columns and rows instead of pages.
 */
#include "relatorios/dispositivos.h"

#include "base/gravacao.h"
#include "base/rtf.h"
#include "relatorios/geracao.h"
#include "relatorios/pintura.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <xlsxwriter.h>

Resultado<> SalvaPDF(const DocumentoRelatorio& doc, const QString& arquivo)
{
    // The writer and painter live in an inner block so both are finished before the bytes are
    // saved.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200);
        pdf.setTitle(doc.titulo);
        pdf.setCreator(QStringLiteral("Bíblia Tessar"));
        // The page takes the document's size in millimetres with zero margins, so page coordinates
        // start at the paper's edge.
        pdf.setPageSize(QPageSize(doc.tamanhoMm, QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf)) return Falha(QStringLiteral("Não foi possível gerar o PDF."));
        for (int i = 0; i < doc.paginas.size(); ++i) {
            // On cancel the painter is ended before returning, and nothing is written to disk.
            if (GeracaoCancelada()) {
                p.end();
                return Falha(TextoGeracaoCancelada());
            }
            // A new page is started only between pages, since the writer already begins with one.
            if (i > 0) pdf.newPage();
            PintaPagina(p, doc, i);
            InformaProgresso(QStringLiteral("Gravando o arquivo"), i + 1, doc.paginas.size());
        }
        if (doc.paginas.isEmpty()) p.drawText(QPointF(0, 0), QString());
        p.end();
    }
    return GravaArquivoInteiro(arquivo, bytes);
}

// Names: one page keeps "rel.jpg"; three pages give "rel_1.jpg", "rel_2.jpg" and "rel_3.jpg".
// Without a suffix the format gives the extension, so "rel" with "BMP" becomes "rel.bmp". Returns
// the files written.
Resultado<QStringList> SalvaImagens(const DocumentoRelatorio& doc, const QString& arquivo,
                                    const char* formato, double dpi)
{
    const QFileInfo info(arquivo);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString extensao = info.suffix().isEmpty() ? QString::fromLatin1(formato).toLower() : info.suffix();
    QStringList escritos;
    for (int i = 0; i < doc.paginas.size(); ++i) {
        if (GeracaoCancelada()) {
            // A cancelled report leaves none of its pages behind.
            for (const QString& e : std::as_const(escritos))
                QFile::remove(e);
            return Falha(TextoGeracaoCancelada());
        }
        InformaProgresso(QStringLiteral("Gravando o arquivo"), i + 1, doc.paginas.size());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Each page is encoded to memory first, with quality 90, and then saved through
        // GravaArquivoInteiro.
        if (!ImagemPagina(doc, i, dpi).save(&buffer, formato, 90))
            return Falha(QStringLiteral("Não foi possível gerar a imagem da página %1.").arg(i + 1));
        const QString nome = doc.paginas.size() == 1
                                 ? QStringLiteral("%1.%2").arg(base, extensao)
                                 : QStringLiteral("%1_%2.%3").arg(base).arg(i + 1).arg(extensao);
        if (auto r = GravaArquivoInteiro(nome, bytes); !r) return r.falha();
        escritos << nome;
    }
    return escritos;
}

QString HtmlDocumento(const DocumentoRelatorio& doc)
{
    // Formats a length with two decimals, so 12.5 becomes "12.50mm".
    auto mm = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); };
    QString h =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>") +
        doc.titulo.toHtmlEscaped() +
        QStringLiteral("</title></head>\n<body style=\"background:#808080;margin:0\">\n");
    const int total = doc.paginas.size();
    // Stops quietly on cancel with partial HTML, which SalvaHTML then discards.
    for (int i = 0; i < total && !GeracaoCancelada(); ++i) {
        InformaProgresso(QStringLiteral("Gravando o arquivo"), i + 1, total);
        // Each page is a relatively positioned box of the page's size, and its items are
        // positioned absolutely inside it, clipped by overflow:hidden.
        h += QStringLiteral("<div style=\"position:relative;background:#fff;margin:8mm "
                            "auto;overflow:hidden;width:%1;height:%2\">\n")
                 .arg(mm(doc.tamanhoMm.width()), mm(doc.tamanhoMm.height()));
        for (const ItemImpresso& it : doc.paginas.at(i).itens) {
            const QRectF& r = it.retangulo;
            QString estilo = QStringLiteral("position:absolute;left:%1;top:%2;width:%3;height:%4;")
                                 .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
            switch (it.tipo) {
            case ItemImpresso::Tipo::Texto: {
                // white-space:pre keeps the item's spaces and line breaks, and the text is
                // HTML-escaped after TextoItem fills in page numbers.
                estilo += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;white-space:pre;")
                              .arg(it.fonte.familia.toHtmlEscaped())
                              .arg(it.fonte.pontos)
                              .arg(it.cor.name());
                if (it.fonte.negrito) estilo += QStringLiteral("font-weight:bold;");
                if (it.fonte.italico) estilo += QStringLiteral("font-style:italic;");
                if (it.alinhamento & Qt::AlignHCenter) estilo += QStringLiteral("text-align:center;");
                if (it.alinhamento & Qt::AlignRight) estilo += QStringLiteral("text-align:right;");
                h += QStringLiteral("<div style=\"%1\">%2</div>\n")
                         .arg(estilo, TextoItem(it, i + 1, total).toHtmlEscaped());
                break;
            }
            case ItemImpresso::Tipo::Forma:
                // border-box keeps the border inside the item's rectangle. bsClear leaves no
                // background, a form name containing "Round" gets 2mm corners, and ellipse or
                // circle gets 50%.
                estilo += QStringLiteral("box-sizing:border-box;border:%1 solid %2;")
                              .arg(mm(it.espessura), it.corBorda.name());
                if (it.preenchimento != QLatin1String("bsClear"))
                    estilo += QStringLiteral("background:%1;").arg(it.corPreenchimento.name());
                if (it.forma.contains(QLatin1String("Round"))) estilo += QStringLiteral("border-radius:2mm;");
                if (it.forma == QLatin1String("stEllipse") || it.forma == QLatin1String("stCircle"))
                    estilo += QStringLiteral("border-radius:50%;");
                h += QStringLiteral("<div style=\"%1\"></div>\n").arg(estilo);
                break;
            case ItemImpresso::Tipo::Linha:
                // A line is a top border: lpBottom draws it at the rectangle's bottom, and any
                // other form draws it at its top.
                h += QStringLiteral("<div style=\"position:absolute;left:%1;top:%2;width:%3;border-top:%4 "
                                    "solid %5\"></div>\n")
                         .arg(mm(r.x()), mm(it.forma == QLatin1String("lpBottom") ? r.bottom() : r.y()),
                              mm(r.width()), mm(it.espessura), it.corBorda.name());
                break;
            case ItemImpresso::Tipo::Imagem: {
                // Images are embedded as PNG in a base64 data URI, so the HTML needs no side
                // files.
                QByteArray png;
                QBuffer b(&png);
                b.open(QIODevice::WriteOnly);
                it.imagem.save(&b, "PNG");
                h += QStringLiteral("<img alt=\"\" style=\"%1\" src=\"data:image/png;base64,%2\">\n")
                         .arg(estilo, QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    return h;
}

Resultado<> SalvaHTML(const DocumentoRelatorio& doc, const QString& arquivo)
{
    const QByteArray html = HtmlDocumento(doc).toUtf8();
    // Checked after building because HtmlDocumento stops early without reporting the cancel.
    if (GeracaoCancelada()) return Falha(TextoGeracaoCancelada());
    return GravaArquivoInteiro(arquivo, html);
}

Resultado<> SalvaRTF(const DocumentoRelatorio& doc, const QString& arquivo)
{
    // The texts of each page, line by line from top to bottom: what a word processor can edit.
    QTextDocument texto;
    QTextCursor c(&texto);
    const int total = doc.paginas.size();
    for (int i = 0; i < total; ++i) {
        if (GeracaoCancelada()) return Falha(TextoGeracaoCancelada());
        InformaProgresso(QStringLiteral("Gravando o arquivo"), i + 1, total);
        // Items are grouped by their top edge rounded to tenths of a millimetre: y 12.34 and 12.36
        // give keys 123 and 124, so they land on separate lines. QMap keeps the keys ascending, so
        // lines go from top to bottom.
        QMap<int, QList<const ItemImpresso*>> linhas; // tenths of mm → items on that line
        for (const ItemImpresso& it : doc.paginas.at(i).itens)
            if (it.tipo == ItemImpresso::Tipo::Texto) linhas[qRound(it.retangulo.y() * 10)] << &it;
        bool primeira = true;
        for (auto itl = linhas.begin(); itl != linhas.end(); ++itl) {
            auto itens = itl.value();
            // Within a line, texts go left to right, separated by tabs.
            std::sort(itens.begin(), itens.end(), [](const ItemImpresso* a, const ItemImpresso* b) {
                return a->retangulo.x() < b->retangulo.x();
            });
            // The document already holds an empty first block, so only later lines insert a block.
            if (!(i == 0 && primeira)) c.insertBlock();
            QTextBlockFormat bloco;
            // The first line of each page after the first gets a page break before it; a page with
            // no texts adds nothing at all.
            if (i > 0 && primeira) bloco.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(bloco);
            primeira = false;
            bool primeiroItem = true;
            for (const ItemImpresso* it : itens) {
                QTextCharFormat f;
                f.setFontFamilies({it->fonte.familia});
                f.setFontPointSize(it->fonte.pontos);
                f.setFontWeight(it->fonte.negrito ? QFont::Bold : QFont::Normal);
                f.setFontItalic(it->fonte.italico);
                f.setForeground(it->cor);
                if (!primeiroItem) c.insertText(QStringLiteral("\t"), f);
                c.insertText(TextoItem(*it, i + 1, total), f);
                primeiroItem = false;
            }
        }
    }
    return GravaArquivoInteiro(arquivo, EscreveRTF(texto));
}

Resultado<> SalvaXLSX(const DocumentoRelatorio& doc, const QString& arquivo)
{
    // The workbook is written to a file in a temporary folder, which QTemporaryDir removes when
    // the function returns, and the file is then read back and saved through GravaArquivoInteiro.
    QTemporaryDir pasta;
    if (!pasta.isValid()) return Falha(pasta.errorString());
    const QByteArray temporario = QFile::encodeName(pasta.filePath(QStringLiteral("relatorio.xlsx")));
    lxw_workbook_options opcoes = {};
    opcoes.constant_memory = LXW_FALSE;
    opcoes.tmpdir = nullptr;
    lxw_workbook* livro = workbook_new_opt(temporario.constData(), &opcoes);
    if (!livro) return Falha(QStringLiteral("Não foi possível criar a planilha."));
    // Sheet names hold at most 31 characters and none of []:*?/\; forbidden characters become
    // spaces, and a name left blank becomes "Relatório".
    QString nomeAba = doc.titulo.left(31);
    static const QRegularExpression proibidos(QStringLiteral("[\\[\\]:*?/\\\\]"));
    nomeAba.replace(proibidos, QStringLiteral(" "));
    if (nomeAba.trimmed().isEmpty()) nomeAba = QStringLiteral("Relatório");
    lxw_worksheet* aba = workbook_add_worksheet(livro, nomeAba.toUtf8().constData());
    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format* formatoData = workbook_add_format(livro);
    format_set_num_format(formatoData, "dd/mm/yyyy");
    lxw_format* formatoDataHora = workbook_add_format(livro);
    format_set_num_format(formatoDataHora, "dd/mm/yyyy hh:mm:ss");
    // Row 0 holds the bold detail column names, and the data starts at row 1.
    for (int c = 0; c < doc.colunasDetalhe.size(); ++c)
        worksheet_write_string(aba, 0, lxw_col_t(c), doc.colunasDetalhe.at(c).toUtf8().constData(), negrito);
    static const QRegularExpression data(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2}):(\\d{2}))?$"));
    lxw_row_t linha = 1;
    for (const QVariantList& valores : doc.linhasDetalhe) {
        if (GeracaoCancelada()) {
            workbook_close(livro);
            return Falha(TextoGeracaoCancelada());
        }
        InformaProgresso(QStringLiteral("Gravando o arquivo"), linha, doc.linhasDetalhe.size());
        for (int c = 0; c < valores.size(); ++c) {
            const QVariant& v = valores.at(c);
            const lxw_col_t col = lxw_col_t(c);
            // Numbers become numeric cells, while QDate and QDateTime become date cells with a
            // date-only or a date-time format.
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
                worksheet_write_number(aba, linha, col, v.toDouble(), nullptr);
                continue;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime d = v.toDateTime();
                lxw_datetime dt = {d.date().year(), d.date().month(),  d.date().day(),
                                   d.time().hour(), d.time().minute(), double(d.time().second())};
                worksheet_write_datetime(aba, linha, col, &dt,
                                         v.typeId() == QMetaType::QDate ? formatoData : formatoDataHora);
                continue;
            }
            default:
                break;
            }
            // Other values are written as text, except ISO dates such as "yyyy-MM-dd" or
            // "yyyy-MM-dd HH:mm:ss" with a valid date, which become date cells. Empty texts leave
            // the cell blank.
            const QString s = v.toString();
            if (const auto m = data.match(s);
                m.hasMatch() &&
                QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid()) {
                lxw_datetime dt = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                   m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toDouble()};
                worksheet_write_datetime(aba, linha, col, &dt,
                                         m.captured(4).isEmpty() ? formatoData : formatoDataHora);
            } else if (!s.isEmpty()) {
                worksheet_write_string(aba, linha, col, s.toUtf8().constData(), nullptr);
            }
        }
        ++linha;
        // Stops at the sheet's maximum row count without reporting that rows were left out.
        if (linha >= LXW_ROW_MAX) break;
    }
    // workbook_close is what writes the file, so its error is the one that reports a failed save.
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        return Falha(QStringLiteral("Não foi possível gravar a planilha: %1")
                         .arg(QString::fromUtf8(lxw_strerror(erro))));
    QFile f(QFile::decodeName(temporario));
    if (!f.open(QIODevice::ReadOnly)) return Falha(f.errorString());
    return GravaArquivoInteiro(arquivo, f.readAll());
}

// Any dispositivo value not handled in the switch gets "Dispositivo desconhecido".
Resultado<> SalvaDocumento(const DocumentoRelatorio& doc, DispositivoArquivo dispositivo,
                           const QString& arquivo)
{
    switch (dispositivo) {
    case DispositivoArquivo::PDF:
        return SalvaPDF(doc, arquivo);
    case DispositivoArquivo::HTML:
        return SalvaHTML(doc, arquivo);
    case DispositivoArquivo::RTF:
        return SalvaRTF(doc, arquivo);
    case DispositivoArquivo::Excel:
        return SalvaXLSX(doc, arquivo);
    case DispositivoArquivo::Bitmap:
        return SalvaImagens(doc, arquivo, "BMP");
    case DispositivoArquivo::JPEG:
        return SalvaImagens(doc, arquivo, "JPG");
    }
    return Falha(QStringLiteral("Dispositivo desconhecido."));
}
