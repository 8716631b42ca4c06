/*
 * Reads and edits INI files line by line, keeping each line's own text so that comments, key
 * spelling, line breaks, a byte-order mark and the final newline survive a rewrite. DeBytes splits
 * the bytes into Linha records, and Interpreta tags each one with its section, its key and whether
 * it is a header. Lookups and define() work on those records, and bytes() joins them back.
 * CarregaIni and SalvaIni wrap this with file checks and the checked whole-file write, while LeIni
 * and GravaIni do one read or one change in a single call.
 */
#include "base/ini.h"

#include "base/gravacao.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

bool MesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool UmaLinha(const QString& t)
{
    return !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r'));
}

// A settings file with NUL bytes or mostly control characters is not text: reading it as
// empty would lose its values without a word.
bool PareceBinario(const QByteArray& dados)
{
    if (dados.contains('\0')) return true;
    qsizetype controles = 0;
    for (const char c : dados)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f')
            ++controles;
    // More than one control byte in twenty counts as binary: 100 bytes with 6 controls gives 120 >
    // 100, while 5 controls gives 100, which is not binary.
    return controles * 20 > dados.size();
}

} // namespace

ArquivoIni::Linha ArquivoIni::Interpreta(const QString& texto, const QString& secaoAtual)
{
    Linha l;
    l.texto = texto;
    // Lines before the first header keep the empty section they are given.
    l.secao = secaoAtual;
    const QString t = texto.trimmed();
    // A line opening with [ but with no ] after it is neither a header nor a key, and it keeps the
    // current section.
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype fim = t.indexOf(QLatin1Char(']'));
        if (fim > 0) {
            l.cabecalho = true;
            l.secao = t.mid(1, fim - 1).trimmed();
        }
        return l;
    }
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) return l;
    const qsizetype igual = t.indexOf(QLatin1Char('='));
    // A key needs = after at least one character, so a line starting with = has no key.
    if (igual > 0) l.chave = t.left(igual).trimmed();
    return l;
}

ArquivoIni ArquivoIni::DeBytes(const QByteArray& dados)
{
    ArquivoIni ini;
    QByteArray b = dados;
    if (b.startsWith("\xEF\xBB\xBF")) {
        ini.m_bom = true;
        b.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString texto = utf8(b);
    // Bytes that are not valid UTF-8 are read as Latin-1, so the file still loads.
    if (utf8.hasError()) texto = QString::fromLatin1(b);

    // A single CR LF anywhere makes CR LF the break used when writing back.
    if (texto.contains(QLatin1String("\r\n"))) ini.m_quebra = QStringLiteral("\r\n");
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ini.m_quebraFinal = texto.isEmpty() || texto.endsWith(QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // split leaves an empty last piece after a final newline, and for empty text; that piece is
    // dropped, so "a=1\n" gives one line with m_quebraFinal set.
    if (texto.isEmpty() || ini.m_quebraFinal) linhas.removeLast();

    QString secao;
    for (const QString& l : std::as_const(linhas)) {
        Linha linha = Interpreta(l, secao);
        secao = linha.secao;
        ini.m_linhas.append(linha);
    }
    return ini;
}

QByteArray ArquivoIni::bytes() const
{
    QString texto;
    for (qsizetype i = 0; i < m_linhas.size(); ++i) {
        texto += m_linhas.at(i).texto;
        // The break goes between lines, and after the last line only when the file that was read
        // ended with one.
        if (i + 1 < m_linhas.size() || m_quebraFinal) texto += m_quebra;
    }
    QByteArray b = texto.toUtf8();
    if (m_bom) b.prepend("\xEF\xBB\xBF");
    return b;
}

qsizetype ArquivoIni::indiceChave(const QString& secao, const QString& chave) const
{
    for (qsizetype i = 0; i < m_linhas.size(); ++i) {
        const Linha& l = m_linhas.at(i);
        // Names compare without case and the first match wins, so a later duplicate of the key is
        // never read or changed.
        if (!l.chave.isEmpty() && MesmoNome(l.secao, secao) && MesmoNome(l.chave, chave)) return i;
    }
    return -1;
}

bool ArquivoIni::contem(const QString& secao, const QString& chave) const
{
    return indiceChave(secao, chave) >= 0;
}

QString ArquivoIni::valor(const QString& secao, const QString& chave) const
{
    const qsizetype i = indiceChave(secao, chave);
    if (i < 0) return QString();
    const QString& t = m_linhas.at(i).texto;
    // Everything after the first =, trimmed; a missing key gives a null text.
    return t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed();
}

Resultado<> ArquivoIni::define(const QString& secao, const QString& chave, const QString& valor)
{
    const QString nome = chave.trimmed();
    // Names or values that would change the line structure when written are refused: a line break,
    // an =, a leading [ ; or #, or a ] in the section.
    if (nome.isEmpty() || nome.contains(QLatin1Char('=')) || nome.startsWith(QLatin1Char('[')) ||
        nome.startsWith(QLatin1Char(';')) || nome.startsWith(QLatin1Char('#')) || !UmaLinha(nome) ||
        !UmaLinha(secao) || secao.contains(QLatin1Char(']')) || !UmaLinha(valor))
        return Falha(QStringLiteral("Nome ou valor inválido para o arquivo INI: ") + secao +
                     QLatin1Char('/') + nome);

    Linha nova;
    nova.texto = nome + QLatin1Char('=') + valor;
    nova.secao = secao;
    nova.chave = nome;

    const qsizetype existente = indiceChave(secao, nome);
    if (existente >= 0) {
        nova.chave = m_linhas.at(existente).chave;
        nova.secao = m_linhas.at(existente).secao;
        // Keep the key as the file spells it.
        const QString& antigo = m_linhas.at(existente).texto;
        // The whole line is rewritten from the file's spelling of the key: "Porta = 25" set to 587
        // becomes "Porta=587".
        nova.texto = antigo.left(antigo.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + valor;
        m_linhas[existente] = nova;
        return {};
    }
    qsizetype cabecalho = -1, ultimaChave = -1;
    for (qsizetype i = 0; i < m_linhas.size(); ++i) {
        const Linha& l = m_linhas.at(i);
        if (!MesmoNome(l.secao, secao)) {
            // The search stops at the end of the first section with that name, so the new key goes
            // there even if the name appears again later.
            if (cabecalho >= 0) break; // only the first section of that name
            continue;
        }
        if (l.cabecalho) {
            if (cabecalho >= 0) break;
            cabecalho = i;
            nova.secao = l.secao;
        } else if (cabecalho >= 0 && !l.chave.isEmpty()) {
            ultimaChave = i;
        }
    }
    if (cabecalho < 0) {
        Linha h;
        h.texto = QLatin1Char('[') + secao + QLatin1Char(']');
        h.secao = secao;
        h.cabecalho = true;
        // A missing section is added at the end of the file with its header.
        m_linhas.append(h);
        m_linhas.append(nova);
        return {};
    }
    // The new line goes after the section's last key, or right after its header when it has none,
    // so any comments and blank lines after the keys stay below it.
    m_linhas.insert((ultimaChave >= 0 ? ultimaChave : cabecalho) + 1, nova);
    return {};
}

QStringList ArquivoIni::secoes() const
{
    QStringList s;
    for (const Linha& l : m_linhas)
        if (l.cabecalho && !s.contains(l.secao, Qt::CaseInsensitive)) s << l.secao;
    return s;
}

QStringList ArquivoIni::chaves(const QString& secao) const
{
    QStringList c;
    for (const Linha& l : m_linhas)
        if (!l.chave.isEmpty() && MesmoNome(l.secao, secao) && !c.contains(l.chave, Qt::CaseInsensitive))
            c << l.chave;
    return c;
}

Resultado<> CarregaIni(const QString& arquivo, ArquivoIni& ini)
{
    // The ini is emptied first, so on any failure the caller holds no stale values. A missing file
    // loads as empty and succeeds.
    ini = ArquivoIni();
    const QFileInfo info(arquivo);
    if (!info.exists()) return {};
    if (!info.isFile()) return Falha(QStringLiteral("'") + arquivo + QStringLiteral("' não é um arquivo."));
    if (info.size() > LimiteTamanhoIni)
        return Falha(QStringLiteral("O arquivo '") + arquivo + QStringLiteral("' é grande demais."));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return Falha(f.errorString());
    // Reading one byte past the limit catches a file that grew after its size was checked.
    const QByteArray dados = f.read(LimiteTamanhoIni + 1);
    if (dados.size() > LimiteTamanhoIni)
        return Falha(QStringLiteral("O arquivo '") + arquivo + QStringLiteral("' é grande demais."));
    if (PareceBinario(dados))
        return Falha(QStringLiteral("O arquivo '") + arquivo +
                     QStringLiteral("' não é um arquivo de texto."));
    ini = ArquivoIni::DeBytes(dados);
    return {};
}

Resultado<> SalvaIni(const QString& arquivo, const ArquivoIni& ini)
{
    return GravaArquivoInteiro(arquivo, ini.bytes());
}

QString LeIni(const QString& arquivo, const QString& secao, const QString& chave)
{
    ArquivoIni ini;
    // Any load failure reads as an empty value, the same as a missing key.
    if (!CarregaIni(arquivo, ini)) return QString();
    return ini.valor(secao, chave);
}

Resultado<> GravaIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    ArquivoIni ini;
    Resultado<> r = CarregaIni(arquivo, ini);
    // A file that failed to load is not written, so an unreadable or binary file is never replaced
    // by one holding only the new key.
    if (r) r = ini.define(secao, chave, valor);
    if (!r)
        return Falha(QStringLiteral("Não foi possível gravar o arquivo '") + arquivo + QStringLiteral("': ") +
                     r.erro());
    return SalvaIni(arquivo, ini);
}
