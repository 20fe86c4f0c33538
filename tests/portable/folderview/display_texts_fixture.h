#pragma once
// The program's string table entries used by the formatters, as Shift_JIS bytes, so that the
// formatters can be checked natively; the Wine run checks that the resources hold the same texts.
#include <string>

namespace qmtest {

struct FixtureText {
  unsigned id;
  const char* text;
};

inline constexpr FixtureText kFixtureTexts[] = {
    {110, "%d \x8c\xc2\x82\xcc\x83I\x83u\x83W\x83" "F\x83N\x83g"},  // %d 個のオブジェクト
    {111, "\x8e\xed\x97\xde: %s"},  // 種類: %s
    {112, "%d \x8c\xc2\x82\xcc\x83I\x83u\x83W\x83" "F\x83N\x83g\x82\xf0\x91I\x91\xf0"},  // %d 個のオブジェクトを選択
    {113, "%d \x83o\x83" "C\x83g"},  // %d バイト
    {114, "%s KB"},  // %s KB
    {115, "%s MB"},  // %s MB
    {116, "%s GB"},  // %s GB
    {118, "3.5 \x83" "C\x83\x93\x83` FD (%s)"},  // 3.5 インチ FD (%s)
    {119, "5 \x83" "C\x83\x93\x83` FD (%s)"},  // 5 インチ FD (%s)
    {120, "\x83\x8a\x83\x80\x81[\x83o\x83u\x83\x8b \x83" "f\x83" "B\x83X\x83N (%s)"},  // リムーバブル ディスク (%s)
    {121, "\x83\x8d\x81[\x83J\x83\x8b \x83" "f\x83" "B\x83X\x83N (%s)"},  // ローカル ディスク (%s)
    {122, "\x83l\x83" "b\x83g\x83\x8f\x81[\x83N \x83h\x83\x89\x83" "C\x83u (%s)"},  // ネットワーク ドライブ (%s)
    {123, "CD-ROM (%s)"},  // CD-ROM (%s)
    {124, "RAM \x83" "f\x83" "B\x83X\x83N (%s)"},  // RAM ディスク (%s)
    {193, "%s TB"},  // %s TB
    {194, "%s PB"},  // %s PB
    {195, "%s EB"},  // %s EB
    {196, "16.00 EB Over"},  // 16.00 EB Over
    {209, "\x8eg\x97p\x82\xb5\x82\xbd\x83t\x83" "B\x83\x8b\x83^\x82\xcc\x83}\x83X\x83N\x83p\x83^\x81[\x83\x93\x82\xcc\x97\x9a\x97\xf0\x82\xf0\x83N\x83\x8a\x83" "A\x82\xb5\x82\xdc\x82\xb7\x82\xa9?"},  // 使用したフィルタのマスクパターンの履歴をクリアしますか?
    {215, "\x83t\x83@\x83" "C\x83\x8b\x96\xbc\x82\xcc\x95\xcf\x8dX\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B"},  // ファイル名の変更に失敗しました。
    {329, "%s\x82\xc9\x82\xcd\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81" "B"},  // %sには書き込みができません。
    {365, "\x8f\xba\x98" "a%s\x94N"},  // 昭和%s年
    {366, "\x95\xbd\x90\xac%s\x94N"},  // 平成%s年
    {367, "%s\x8c\x8e%s\x93\xfa"},  // %s月%s日
    {368, "\x96r\x8c\x8e%s\x93\xfa"},  // 睦月%s日
    {369, "\x94@\x8c\x8e%s\x93\xfa"},  // 如月%s日
    {370, "\x96\xed\x90\xb6%s\x93\xfa"},  // 弥生%s日
    {371, "\x89K\x8c\x8e%s\x93\xfa"},  // 卯月%s日
    {372, "\x8eH\x8c\x8e%s\x93\xfa"},  // 皐月%s日
    {373, "\x90\x85\x96\xb3\x8c\x8e%s\x93\xfa"},  // 水無月%s日
    {374, "\x95\xb6\x8c\x8e%s\x93\xfa"},  // 文月%s日
    {375, "\x97t\x8c\x8e%s\x93\xfa"},  // 葉月%s日
    {376, "\x92\xb7\x8c\x8e%s\x93\xfa"},  // 長月%s日
    {377, "\x90_\x96\xb3\x8c\x8e%s\x93\xfa"},  // 神無月%s日
    {378, "\x91\x9a\x8c\x8e%s\x93\xfa"},  // 霜月%s日
    {379, "\x8et\x91\x96%s\x93\xfa"},  // 師走%s日
    {380, " Jan %02d "},  //  Jan %02d 
    {381, " Feb %02d "},  //  Feb %02d 
    {382, " Mar %02d "},  //  Mar %02d 
    {383, " Apl %02d "},  //  Apl %02d 
    {384, " May %02d "},  //  May %02d 
    {385, " Jun %02d "},  //  Jun %02d 
    {386, " Jul %02d "},  //  Jul %02d 
    {387, " Aug %02d "},  //  Aug %02d 
    {388, " Sep %02d "},  //  Sep %02d 
    {389, " Oct %02d "},  //  Oct %02d 
    {390, " Nov %02d "},  //  Nov %02d 
    {391, " Dec %02d "},  //  Dec %02d 
    {392, "%s\x8e\x9e%s\x95\xaa"},  // %s時%s分
    {393, "%s\x95" "b"},  // %s秒
    {394, "\x81@\x81@\x8c\xb3"},  // 　　元
    {395, "\x8c\xdf\x91O"},  // 午前
    {396, "\x8c\xdf\x8c\xe3"},  // 午後
    {397, "\x94N"},  // 年
    {398, "(\x93\xfa)"},  // (日)
    {399, "(\x8c\x8e)"},  // (月)
    {400, "(\x89\xce)"},  // (火)
    {401, "(\x90\x85)"},  // (水)
    {402, "(\x96\xd8)"},  // (木)
    {403, "(\x8b\xe0)"},  // (金)
    {404, "(\x93y)"},  // (土)
    {405, "Sun."},  // Sun.
    {406, "Mon."},  // Mon.
    {407, "Tue."},  // Tue.
    {408, "Wed."},  // Wed.
    {409, "Thu."},  // Thu.
    {410, "Fri."},  // Fri.
    {411, "Sat."},  // Sat.
    {421, "\x82\xb1\x82\xcc\x90\xdd\x92\xe8\x82\xcd\x83t\x83" "B\x83\x8b\x83^\x90\xdd\x92\xe8\x82\xcc\x95\xcf\x8dX\x8c\xe3\x81" "A\x82\xdc\x82\xbd\x82\xcd\x8e\x9f\x89\xf1\x8bN\x93\xae\x8e\x9e\x82\xa9\x82\xe7\x97L\x8c\xf8\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7\x81" "B"},  // この設定はフィルタ設定の変更後、または次回起動時から有効になります。
    {513, "\x83t\x83@\x83" "C\x83\x8b\x96\xbc\x82\xc9\x8e\x9f\x82\xcc\x95\xb6\x8e\x9a\x81" "E\x95\xb6\x8e\x9a\x97\xf1\x82\xcd\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81" "B\x0a\x5c / : * ? \x22 < > |\x0a" "CON AUX NUL PRN COM1\x81`9 LPT1\x81`9 CLOCK$"},  // ファイル名に次の文字・文字列は使えません。\n\ / : * ? " < > |\nCON AUX NUL PRN COM1～9 LPT1～9 CLOCK$
};

inline std::string FixtureText(unsigned id) {
  for (const auto& t : kFixtureTexts)
    if (t.id == id) return t.text;
  return "<missing " + std::to_string(id) + ">";
}

}  // namespace qmtest
