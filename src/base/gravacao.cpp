#include "base/gravacao.h"

#include <QFileInfo>

GravacaoArquivo::GravacaoArquivo(const QString& arquivo) : m_arquivo(arquivo), m_arquivoTemporario(arquivo) {}

GravacaoArquivo::~GravacaoArquivo()
{
    cancela();
}

namespace {

// What went wrong, said in Portuguese: Qt's texts are English and often only "Unknown error".
QString CausaPortugues(const QString& arquivo, QFileDevice::FileError erro, bool gravando)
{
    const QFileInfo info(arquivo);
    const QFileInfo pasta(info.absolutePath());
    if (!pasta.exists()) return QStringLiteral("a pasta não existe");
    if (!pasta.isDir()) return QStringLiteral("o caminho da pasta não é uma pasta");
    if (!pasta.isWritable()) return QStringLiteral("não há permissão para gravar nesta pasta");
    if (info.exists() && !info.isWritable()) return QStringLiteral("o arquivo é somente leitura");
    switch (erro) {
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("a gravação falhou (o disco pode estar cheio)");
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
        return QStringLiteral("o arquivo não pôde ser criado");
    case QFileDevice::RenameError:
        return QStringLiteral("o arquivo não pôde ser substituído");
    default:
        // QSaveFile often reports a failed write as no error at all.
        return gravando ? QStringLiteral("a gravação falhou (o disco pode estar cheio)")
                        : QStringLiteral("erro desconhecido");
    }
}

} // namespace

Resultado<> GravacaoArquivo::falhou(const QString& motivo)
{
    if (m_erro.isEmpty()) {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo '") + m_arquivo + QStringLiteral("': ") +
                 CausaPortugues(m_arquivo, m_arquivoTemporario.error(), m_aberto) + QLatin1Char('.');
        // Qt's own words only as a detail, and not its empty "Unknown error".
        if (!motivo.isEmpty() && motivo != QLatin1String("Unknown error"))
            m_erro += QStringLiteral(" (") + motivo + QLatin1Char(')');
    }
    cancela();
    return Falha(m_erro);
}

Resultado<> GravacaoArquivo::abre()
{
    const QFileInfo info(m_arquivo);
    // The "user" flags say what this account may do (all, for root), not the file's mode.
    const QFileDevice::Permissions permissoes =
        info.exists() ? QFile::permissions(m_arquivo) & ~QFileDevice::Permissions::fromInt(0x0F00)
                      : (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!m_arquivoTemporario.open(QIODevice::WriteOnly)) return falhou(m_arquivoTemporario.errorString());
    m_aberto = true;
    if (!m_arquivoTemporario.setPermissions(permissoes)) return falhou(m_arquivoTemporario.errorString());
    return {};
}

Resultado<> GravacaoArquivo::escreve(const QByteArray& dados)
{
    if (!m_erro.isEmpty()) return Falha(m_erro);
    if (!m_aberto) return falhou(QStringLiteral("o arquivo não foi aberto"));
    if (m_arquivoTemporario.write(dados) != dados.size()) return falhou(m_arquivoTemporario.errorString());
    return {};
}

Resultado<> GravacaoArquivo::conclui()
{
    if (!m_erro.isEmpty()) return Falha(m_erro);
    if (!m_aberto) return falhou(QStringLiteral("o arquivo não foi aberto"));
    // The buffered tail is written here; this is where a full disk shows.
    if (!m_arquivoTemporario.flush() || m_arquivoTemporario.error() != QFileDevice::NoError)
        return falhou(m_arquivoTemporario.errorString());
    if (!m_arquivoTemporario.commit()) {
        m_aberto = false;
        return falhou(m_arquivoTemporario.errorString());
    }
    m_aberto = false;
    return {};
}

void GravacaoArquivo::cancela()
{
    if (!m_aberto) return;
    m_aberto = false;
    m_arquivoTemporario.cancelWriting();
    m_arquivoTemporario.commit(); // after cancelWriting() this only drops the temporary file
}

Resultado<> GravaArquivoInteiro(const QString& arquivo, const QByteArray& dados)
{
    GravacaoArquivo g(arquivo);
    if (auto r = g.abre(); !r) return r;
    if (auto r = g.escreve(dados); !r) return r;
    return g.conclui();
}
