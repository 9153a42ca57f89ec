#pragma once
// Picture masks of entry fields, as stored forms write them: "#" a digit, "?" a letter, "&" a
// letter, "~" a letter, "@" any character, "!" any character, ";x" the literal x, "[..]"
// optional, "{a,b}" one of several, "*n" the next item n times and "*" any number of times;
// everything else stands for itself. NumberMask gives "[-]*8[#][.*6[#]]".
#include <QRegularExpression>
#include <QString>
#include <QValidator>

namespace kx {

// The mask as an anchored regular expression; an unbalanced mask reads its open groups as
// closed at the end.
QString PictureRegex(const QString& picture);

// Takes what the mask allows and the beginnings of it while the user types.
class PictureValidator : public QValidator {
    Q_OBJECT
public:
    explicit PictureValidator(const QString& picture, QObject* parent = nullptr);

    const QString& Picture() const { return picture_; }
    State validate(QString& input, int& pos) const override;

private:
    QString picture_;
    QRegularExpression regex_;
};

} // namespace kx
