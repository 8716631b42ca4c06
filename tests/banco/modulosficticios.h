#pragma once

// Made-up SWORD modules written byte by byte (no Bible text): every verse of the KJV
// versification reads the same neutral sentence. For the reader's tests and benchmarks.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QtEndian>

namespace modulos_ficticios {

inline const QByteArray kTexto = "Texto neutro de teste.";
// Index entries of the KJV versification (with headings) in each testament, and a few more, as
// the tools that write modules leave them.
constexpr int kEntradasOT = 24115, kEntradasNT = 8248;
constexpr int kBlocos = 40;

inline void U16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

inline void U32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

inline bool Grava(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// A made-up KJV module where every verse reads kTexto. tipo: "RawText", or "zText" with the
// block letter of its BlockType ("c" chapter, "v" verse, "b" book).
inline QString CriaModulo(const QString& raiz, const QString& tipo, const QString& bloco)
{
    const bool z = tipo == QLatin1String("zText");
    const QString dados =
        z ? QStringLiteral("modules/texts/ztext/neutro/") : QStringLiteral("modules/texts/rawtext/neutro/");
    const char* blocos = bloco == QLatin1String("v")   ? "VERSE"
                         : bloco == QLatin1String("b") ? "BOOK"
                                                       : "CHAPTER";
    QByteArray conf = "[Neutro]\nDataPath=./" + dados.toUtf8() + "\nModDrv=" + tipo.toUtf8() +
                      "\nEncoding=UTF-8\nVersification=KJV\nDescription=Texto neutro\n";
    if (z) conf += QByteArray("CompressType=ZIP\nBlockType=") + blocos + "\n";
    if (!Grava(QDir(raiz).filePath(QStringLiteral("mods.d/neutro.conf")), conf)) return {};
    const QDir pasta(QDir(raiz).filePath(dados));
    for (const auto& [testamento, entradas] : {std::pair{"ot", kEntradasOT}, std::pair{"nt", kEntradasNT}}) {
        const QString t = QString::fromLatin1(testamento);
        if (!z) {
            QByteArray indice;
            for (int i = 0; i < entradas; ++i) {
                U32(indice, 0);
                U16(indice, quint16(kTexto.size()));
            }
            if (!Grava(pasta.filePath(t), kTexto) ||
                !Grava(pasta.filePath(t + QStringLiteral(".vss")), indice))
                return {};
            continue;
        }
        // Blocks of the text compressed with zlib, as libsword's ZIP compressor writes them.
        QByteArray comprimidos, indiceBlocos, indiceVersos;
        for (int b = 0; b < kBlocos; ++b) {
            const QByteArray c = qCompress(kTexto).mid(4);
            U32(indiceBlocos, quint32(comprimidos.size()));
            U32(indiceBlocos, quint32(c.size()));
            U32(indiceBlocos, quint32(kTexto.size()));
            comprimidos += c;
        }
        for (int i = 0; i < entradas; ++i) {
            U32(indiceVersos, quint32(i % kBlocos));
            U32(indiceVersos, 0);
            U16(indiceVersos, quint16(kTexto.size()));
        }
        const QString prefixo = t + QLatin1Char('.') + bloco;
        if (!Grava(pasta.filePath(prefixo + QStringLiteral("zs")), indiceBlocos) ||
            !Grava(pasta.filePath(prefixo + QStringLiteral("zv")), indiceVersos) ||
            !Grava(pasta.filePath(prefixo + QStringLiteral("zz")), comprimidos))
            return {};
    }
    return pasta.absolutePath();
}

inline bool Danifica(const QString& arquivo, const QString& dano)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const qint64 tamanho = f.size();
    if (dano == QLatin1String("vazio")) return f.resize(0);
    if (dano == QLatin1String("cortado")) return f.resize(tamanho / 2);
    QByteArray lixo(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(7);
    for (char& c : lixo)
        c = char(gerador.bounded(256));
    return f.write(lixo) == tamanho;
}

} // namespace modulos_ficticios
