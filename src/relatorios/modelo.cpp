/*
 * Reads and writes the text form of report templates. LeModelo walks the lines once and keeps a
 * stack of pointers to the open objects. Header KEY=value lines are taken only before the first
 * object, properties go to the innermost open object, and a quoted value ending in + is carried
 * over to the following lines until it closes. Values come back as doubles when they look like
 * finite numbers and as strings otherwise. EscreveModelo goes the other way: it writes bare only
 * numbers and identifier-like strings that the reader returns unchanged, and quotes every other
 * string. The ObjetoModelo accessors find properties by case-insensitive name, and the first match
 * wins.
 */
#include "relatorios/modelo.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

// A linear scan in file order, so when a name appears twice the first one wins. Without a match
// the default is returned, which is an invalid QVariant unless one is given.
QVariant ObjetoModelo::valor(const QString& propriedade, const QVariant& padrao) const
{
    for (const auto& [nomeProp, v] : propriedades)
        if (nomeProp.compare(propriedade, Qt::CaseInsensitive) == 0) return v;
    return padrao;
}

// A present value of any type is turned into text (the number 12 gives "12"); only an absent one
// gives the default.
QString ObjetoModelo::texto(const QString& propriedade, const QString& padrao) const
{
    const QVariant v = valor(propriedade);
    return v.isValid() ? v.toString() : padrao;
}

// A present value that does not convert, such as the text "abc", also gives the default, not zero.
double ObjetoModelo::numero(const QString& propriedade, double padrao) const
{
    bool ok = false;
    const double d = valor(propriedade).toDouble(&ok);
    return ok ? d : padrao;
}

// Only the text True, in any case, counts as true. A present False, 1 or anything else is false,
// and only a missing property yields the default.
bool ObjetoModelo::logico(const QString& propriedade, bool padrao) const
{
    const QVariant v = valor(propriedade);
    if (!v.isValid()) return padrao;
    return v.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Replaces the first case-insensitive match in place, keeping its position and the original
// spelling of its name. Otherwise the property is appended at the end, so writing the model again
// keeps the file order.
void ObjetoModelo::define(const QString& propriedade, const QVariant& v)
{
    for (auto& par : propriedades)
        if (par.first.compare(propriedade, Qt::CaseInsensitive) == 0) {
            par.second = v;
            return;
        }
    propriedades.append({propriedade, v});
}

// Pre-order search: this object is tested before its children, and children in list order, so the
// first match in depth-first order wins. Returns null when no object, this one included, has that
// name.
ObjetoModelo* ObjetoModelo::procura(const QString& nomeProcurado)
{
    if (nome.compare(nomeProcurado, Qt::CaseInsensitive) == 0) return this;
    for (auto& f : filhos)
        if (ObjetoModelo* o = f.procura(nomeProcurado)) return o;
    return nullptr;
}

// Uses the search of the non-const overload, which only reads the tree; the result comes back
// const.
const ObjetoModelo* ObjetoModelo::procura(const QString& nomeProcurado) const
{
    return const_cast<ObjetoModelo*>(this)->procura(nomeProcurado);
}

// Case-insensitive, first match wins; an absent key gives an empty string.
QString ModeloRelatorio::valorCabecalho(const QString& chave) const
{
    for (const auto& [k, v] : cabecalho)
        if (k.compare(chave, Qt::CaseInsensitive) == 0) return v;
    return {};
}

namespace {

// Messages read "Linha N: text", where N is the 1-based line of the file.
Falha ErroLinha(int linha, const QString& texto)
{
    return Falha(QStringLiteral("Linha %1: %2").arg(linha).arg(texto));
}

// Accepts a letter or underscore followed by letters, digits, underscores or dots; a leading digit
// or dot is refused.
bool Identificador(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return re.match(s).hasMatch();
}

// A quoted value: pieces 'text' and #code joined, possibly with " +" continuing the line.
// Returns false with a message when the piece is malformed; `continua` tells whether the
// value goes on in the next line.
bool LeTextoCitado(const QString& s, QString& saida, bool& continua, QString& erro)
{
    // Appends to saida instead of replacing it, which lets a continued value gather its lines into
    // one string. Example: 'it''s'#10'ok' gives it's, then a line feed, then ok.
    qsizetype i = 0;
    const qsizetype n = s.size();
    continua = false;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'')) {
            ++i;
            bool fechou = false;
            while (i < n) {
                if (s.at(i) == QLatin1Char('\'')) {
                    // A doubled apostrophe inside a piece stands for one apostrophe and does not
                    // close the piece.
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        saida += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    fechou = true;
                    ++i;
                    break;
                }
                saida += s.at(i++);
            }
            if (!fechou) {
                erro = QStringLiteral("texto sem o apóstrofo de fechamento");
                return false;
            }
        } else if (c == QLatin1Char('#')) {
            ++i;
            qsizetype ini = i;
            // At most 7 digits are taken. A # with no digits gives an empty number, which fails to
            // convert and is reported as an invalid code.
            while (i < n && s.at(i).isDigit() && i - ini < 7)
                ++i;
            bool ok = false;
            const uint codigo = s.mid(ini, i - ini).toUInt(&ok);
            // Code points above the Unicode range and surrogate halves are refused, so fromUcs4
            // only ever gets a scalar value.
            if (!ok || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) {
                erro = QStringLiteral("código de caractere inválido");
                return false;
            }
            const char32_t cp = codigo;
            saida += QString::fromUcs4(&cp, 1);
        } else if (c == QLatin1Char('+')) {
            // Only at the end of the line: the value goes on.
            if (s.mid(i + 1).trimmed().isEmpty()) {
                continua = true;
                return true;
            }
            // A + between pieces just joins them: 'a' + 'b' gives ab.
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else {
            erro = QStringLiteral("caractere inesperado '%1' no texto").arg(c);
            return false;
        }
        // Checked after each piece and counted in characters. Because saida also holds the earlier
        // continued lines, a value spread over many lines stops at the same size limit as the
        // whole file.
        if (saida.size() > LimiteTamanhoModelo) {
            erro = QStringLiteral("texto longo demais");
            return false;
        }
    }
    return true;
}

// A plain value: a decimal number (exponent allowed, as the writer may put it) or an
// identifier. Words such as "inf" or "nan" stay texts.
QVariant ValorSimples(const QString& s)
{
    // Examples: 12, -3.5, .5 and 1e5 become doubles, while 12abc fails the pattern and stays text.
    static const QRegularExpression numero(
        QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    if (numero.match(s).hasMatch()) {
        bool ok = false;
        const double d = s.toDouble(&ok);
        // A number too large for a double, such as 1e999, does not become infinity: it stays as
        // the text written.
        if (ok && std::isfinite(d)) return d;
    }
    return s;
}

} // namespace

Resultado<ModeloRelatorio> LeModelo(const QByteArray& bytes)
{
    // The byte size is checked before decoding, so an oversized file never reaches the line loop.
    // Blank or whitespace-only input gets an error of its own.
    if (bytes.size() > LimiteTamanhoModelo)
        return Falha(QStringLiteral("O modelo de relatório é grande demais."));
    if (bytes.trimmed().isEmpty()) return Falha(QStringLiteral("O modelo de relatório está vazio."));
    const QStringList linhas = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    ModeloRelatorio m;
    // Pointers into the tree being built. Children are only appended to the innermost open object,
    // so the list holding an open ancestor never grows while that ancestor is open, and these
    // addresses stay valid.
    QList<ObjetoModelo*> pilha; // open objects
    bool raizLida = false;
    // Counts every object across the whole tree, for LimiteObjetosModelo.
    int objetos = 0;
    // A quoted value continued on the next lines.
    QString propPendente;
    QString textoPendente;
    int linhaPendente = 0;
    // The last non-blank line, so an unclosed object is reported where the text actually stops
    // rather than on trailing blank lines.
    int ultimaLinha = 0;

    for (int indice = 0; indice < linhas.size(); ++indice) {
        const int numero = indice + 1;
        QString linha = linhas.at(indice);
        // Files with CRLF endings give the same lines as LF ones.
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        const QString t = linha.trimmed();

        if (!t.isEmpty()) ultimaLinha = numero;
        // While a quoted value is open, every non-blank line belongs to it, even one that looks
        // like "end" or a comment. Such a line is read as more pieces appended to the pending
        // text.
        if (!propPendente.isEmpty()) {
            if (t.isEmpty()) continue;
            bool continua = false;
            QString erro;
            if (!LeTextoCitado(t, textoPendente, continua, erro)) return ErroLinha(numero, erro);
            if (!continua) {
                // The property is appended only when the value closes, and it goes to the object
                // that was innermost when the value started, since no object line can come in
                // between.
                pilha.last()->propriedades.append({propPendente, textoPendente});
                propPendente.clear();
                textoPendente.clear();
            }
            continue;
        }
        if (t.isEmpty() || t.startsWith(QLatin1String("//"))) continue;

        // Header lines are accepted only before the root object. After it, a line of that form is
        // read as a property or rejected.
        if (!raizLida && pilha.isEmpty() && !t.startsWith(QLatin1String("object "))) {
            // Header line KEY=value before the object tree.
            const qsizetype igual = t.indexOf(QLatin1Char('='));
            if (igual <= 0)
                return ErroLinha(numero, QStringLiteral("esperava uma linha CHAVE=valor ou \"object\""));
            // The key is trimmed but the value is kept exactly as it follows the '=', so "NOME=
            // Vendas" stores a leading space; EscreveModelo writes it back the same way.
            m.cabecalho.append({t.left(igual).trimmed(), t.mid(igual + 1)});
            continue;
        }
        if (t.startsWith(QLatin1String("object "))) {
            // There is only one root: once it has been closed, another object line is refused.
            if (raizLida && pilha.isEmpty())
                return ErroLinha(numero, QStringLiteral("conteúdo depois do fim do relatório"));
            // A tree may be at most 32 objects deep: with 32 objects already open, the next object
            // line fails.
            if (pilha.size() >= LimiteProfundidadeModelo)
                return ErroLinha(numero, QStringLiteral("objetos aninhados demais"));
            if (++objetos > LimiteObjetosModelo) return ErroLinha(numero, QStringLiteral("objetos demais"));
            // The text after "object " is split on spaces into one identifier for the type and an
            // optional second one for the name, e.g. "object TppLabel Titulo".
            const QStringList partes = t.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (partes.isEmpty() || partes.size() > 2 || !Identificador(partes.at(0)) ||
                (partes.size() == 2 && !Identificador(partes.at(1))))
                return ErroLinha(numero, QStringLiteral("declaração de objeto inválida"));
            ObjetoModelo o;
            o.tipo = partes.at(0);
            if (partes.size() == 2) o.nome = partes.at(1);
            o.linha = numero;
            // The first object is copied into the model as its root. Later objects are copied into
            // their parent's children, and the stack points at that copy.
            if (pilha.isEmpty()) {
                m.raiz = o;
                pilha.append(&m.raiz);
                raizLida = true;
            } else {
                pilha.last()->filhos.append(o);
                pilha.append(&pilha.last()->filhos.last());
            }
            continue;
        }
        // An exact, case-sensitive match, so "End" is taken as a property line and fails for lack
        // of '='.
        if (t == QLatin1String("end")) {
            if (pilha.isEmpty()) return ErroLinha(numero, QStringLiteral("\"end\" sem objeto aberto"));
            pilha.removeLast();
            continue;
        }
        if (pilha.isEmpty()) return ErroLinha(numero, QStringLiteral("conteúdo depois do fim do relatório"));
        const qsizetype igual = t.indexOf(QLatin1Char('='));
        if (igual <= 0) return ErroLinha(numero, QStringLiteral("esperava \"Propriedade = valor\""));
        const QString nomeProp = t.left(igual).trimmed();
        if (!Identificador(nomeProp))
            return ErroLinha(numero, QStringLiteral("nome de propriedade inválido"));
        // Checked before appending, so an object holds at most LimitePropriedadesObjeto entries. A
        // repeated name is appended again rather than replacing the first, and valor then reads
        // the first one.
        if (pilha.last()->propriedades.size() >= LimitePropriedadesObjeto)
            return ErroLinha(numero, QStringLiteral("propriedades demais no objeto"));
        const QString bruto = t.mid(igual + 1).trimmed();
        if (bruto.isEmpty()) return ErroLinha(numero, QStringLiteral("propriedade sem valor"));
        // A value that starts with an apostrophe or # is a quoted text; anything else must be a
        // single simple token.
        if (bruto.startsWith(QLatin1Char('\'')) || bruto.startsWith(QLatin1Char('#'))) {
            QString texto;
            bool continua = false;
            QString erro;
            if (!LeTextoCitado(bruto, texto, continua, erro)) return ErroLinha(numero, erro);
            // Keeps the name, the text so far and the starting line; the next non-blank lines
            // continue the value.
            if (continua) {
                propPendente = nomeProp;
                textoPendente = texto;
                linhaPendente = numero;
            } else {
                pilha.last()->propriedades.append({nomeProp, texto});
            }
        } else {
            static const QRegularExpression simples(
                QStringLiteral("^[-+]?[A-Za-z0-9_.]+([eE][-+]?[0-9]+)?$"));
            // Rejects spaces and any punctuation other than a sign, dots and underscores, so an
            // unquoted value is one token such as taCenter, 12.5 or -3e2.
            if (!simples.match(bruto).hasMatch()) return ErroLinha(numero, QStringLiteral("valor inválido"));
            pilha.last()->propriedades.append({nomeProp, ValorSimples(bruto)});
        }
    }
    // A value still open at the end of the file is reported on the line where it began.
    if (!propPendente.isEmpty())
        return ErroLinha(linhaPendente, QStringLiteral("texto continuado até o fim do arquivo"));
    if (!raizLida) return Falha(QStringLiteral("O modelo de relatório não tem o objeto do relatório."));
    // Reports the type of the innermost object still open, on the last non-blank line.
    if (!pilha.isEmpty())
        return ErroLinha(ultimaLinha,
                         QStringLiteral("o arquivo terminou antes do \"end\" de %1").arg(pilha.last()->tipo));
    return m;
}

Resultado<ModeloRelatorio> LeModeloArquivo(const QString& caminho)
{
    QFile f(caminho);
    // Absence is tested first, to give a message naming the path instead of the generic open
    // error.
    if (!f.exists()) return Falha(QStringLiteral("Modelo de relatório não encontrado: %1").arg(caminho));
    if (!f.open(QIODevice::ReadOnly)) return Falha(f.errorString());
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (f.size() > LimiteTamanhoModelo)
        return Falha(QStringLiteral("O modelo de relatório é grande demais."));
    Resultado<ModeloRelatorio> r = LeModelo(f.readAll());
    // Errors from the parser get the path as a prefix, e.g. "path: Linha 4: …".
    if (!r) return Falha(QStringLiteral("%1: %2").arg(caminho, r.erro()));
    return r;
}

namespace {

// One quoted piece per line (at most 60 characters), control characters as #codes.
QString Citado(const QString& s, const QString& recuo)
{
    // An empty text still needs a value on the line, because the reader refuses a property with
    // nothing after the '='.
    if (s.isEmpty()) return QStringLiteral("''");
    QStringList pecas;
    QString atual;
    bool aberto = false;
    int naPeca = 0;
    auto fecha = [&] {
        if (aberto) atual += QLatin1Char('\'');
        aberto = false;
    };
    // Each source character counts once toward the 60, whether it is written plainly, doubled or
    // as a #code. Example: a 130-character text gives three pieces of 60, 60 and 10, with the open
    // quote closed at each break.
    for (const QChar c : s) {
        if (naPeca >= 60) {
            fecha();
            pecas << atual;
            atual.clear();
            naPeca = 0;
        }
        // Characters below 32 are written as #N outside the quotes, closing any open piece first:
        // "a\nb" gives 'a'#10'b'.
        if (c.unicode() < 32) {
            fecha();
            atual += QStringLiteral("#%1").arg(c.unicode());
        } else {
            if (!aberto) atual += QLatin1Char('\'');
            aberto = true;
            atual += c;
            // An apostrophe is doubled, and the reader turns the pair back into one.
            if (c == QLatin1Char('\'')) atual += c;
        }
        ++naPeca;
    }
    fecha();
    pecas << atual;
    // Continuation lines start at the first column with the quote, as the catalogue reads them.
    Q_UNUSED(recuo);
    // The pieces are joined by " +" and a line break, which is the continuation form LeModelo
    // accepts.
    return pecas.join(QStringLiteral(" +\n"));
}

QString Valor(const QVariant& v, const QString& recuo)
{
    // Integers are written as plain digits; the reader gives them back as doubles with the same
    // value.
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double) {
        // The shortest text that reads back as the same number (exponent for large ones).
        const double d = v.toDouble();
        // Example: 0.1 stays "0.1" and 1e21 becomes "1e+21"; the reader's number pattern accepts
        // both.
        if (std::isfinite(d)) return QString::number(d, 'g', QLocale::FloatingPointShortest);
        // Infinite and NaN values are written as quoted text.
        return Citado(v.toString(), recuo);
    }
    // Any other type goes out as quoted text, so a string such as "12" comes back as text and not
    // as a number.
    return Citado(v.toString(), recuo);
}

bool ValorIdentificador(const QVariant& v)
{
    // Only strings may be written bare.
    if (v.typeId() != QMetaType::QString) return false;
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString s = v.toString();
    // Identifiers the reader takes back as texts (not numbers).
    bool numero = false;
    // A string that parses as a number would be read back as a double, so it is quoted instead.
    s.toDouble(&numero);
    // Besides matching an identifier without dots, the string must start with one of the listed
    // prefixes (True, False, taCenter, bsSolid, stEllipse, lpTop, vtPageNo, clRed and the like);
    // any other word is quoted.
    return !numero && re.match(s).hasMatch() &&
           (s.startsWith(QLatin1String("True")) || s.startsWith(QLatin1String("False")) ||
            s.startsWith(QLatin1String("ta")) || s.startsWith(QLatin1String("bs")) ||
            s.startsWith(QLatin1String("st")) || s.startsWith(QLatin1String("dt")) ||
            s.startsWith(QLatin1String("vt")) || s.startsWith(QLatin1String("dacr")) ||
            s.startsWith(QLatin1String("lp")) || s.startsWith(QLatin1String("cl")));
}

void EscreveObjeto(const ObjetoModelo& o, int nivel, QString& saida)
{
    // Two spaces per nesting level, and two more for properties; LeModelo trims them away anyway.
    const QString recuo(nivel * 2, QLatin1Char(' '));
    saida += recuo + QStringLiteral("object ") + o.tipo;
    if (!o.nome.isEmpty()) saida += QLatin1Char(' ') + o.nome;
    saida += QLatin1Char('\n');
    const QString recuoProp = recuo + QStringLiteral("  ");
    for (const auto& [nome, v] : o.propriedades) {
        saida += recuoProp + nome + QStringLiteral(" = ");
        // Properties are written in list order before the children, so reading the file back gives
        // the same order.
        saida += ValorIdentificador(v) ? v.toString() : Valor(v, recuoProp);
        saida += QLatin1Char('\n');
    }
    for (const ObjetoModelo& f : o.filhos)
        EscreveObjeto(f, nivel + 1, saida);
    saida += recuo + QStringLiteral("end\n");
}

} // namespace

// Header lines come first, unquoted and exactly as stored, then the single root tree.
QByteArray EscreveModelo(const ModeloRelatorio& modelo)
{
    QString saida;
    for (const auto& [k, v] : modelo.cabecalho)
        saida += k + QLatin1Char('=') + v + QLatin1Char('\n');
    EscreveObjeto(modelo.raiz, 0, saida);
    // Encoded as UTF-8, the encoding LeModelo decodes.
    return saida.toUtf8();
}
