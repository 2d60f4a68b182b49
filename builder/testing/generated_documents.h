// Marked-up documents of a text-heavy book, generated the same way every
// time: a title, headings with paragraphs of GBK text and its punctuation
// (lead bytes 0xA1, 0xA3, 0xA8), characters whose trail byte is '@', font
// tags, pair markers, a picture named between "@@" and a practice set of
// questions, about 3,700 bytes a document.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quendra::testing {

// The picture that every tenth document names; it lies in the document folder.
inline constexpr std::string_view kGeneratedPicture = "图一.jpg";

inline std::string GeneratedDocument(int number) {
    static constexpr std::array<std::string_view, 12> kSentences{
        "直角三角形两直角边的平方和等于斜边的平方。",
        "如图，在△ABC中，∠C＝90°，AC＝3，BC＝4，求AB的长。",
        "“有理数”包括整数和分数，0既不是正数，也不是负数；",
        "数轴上表示－2的点与原点的距离是2，记作|－2|＝2。",
        "《九章算术》中记载了正负数的运算法则、方程的解法等内容，",
        "這個問題的答案並不唯一，請說明理由。",
        "拼音：shù xué（数学），dǎo shù（导数），bā（八）。",
        "The length of the hypotenuse is 5 cm, so the answer is B. ",
        "若a＞0，b＜0，则ab＜0；若a、b同号，则ab＞0。",
        "比较大小：－3 ＿＿ －5，并在数轴上表示出来……",
        "①②③ 分别表示三个步骤，请按顺序完成计算（结果保留两位小数）。",
        "解：设这个数为x，根据题意得 2x＋3＝11，解得x＝4。",
    };
    std::uint32_t seed = static_cast<std::uint32_t>(number) * 2654435761u + 1;
    auto sentence = [&] { return kSentences[((seed = seed * 1664525u + 1013904223u) >> 16) % kSentences.size()]; };
    auto paragraph = [&](int sentences) {
        std::string text;
        for (int n = 0; n < sentences; ++n) text += sentence();
        return text + "\r\n";
    };

    std::string text = "$$Orvande$$第" + std::to_string(number) + "课 勾股定理$$\r\n";
    for (int section = 0; section < 4; ++section) {
        text += "##要点" + std::to_string(section + 1) + "##\r\n";
        text += paragraph(5);
        text += "<font b=True c=#ff0000 i=False sub=False sup=False>重点：</font>" + paragraph(4);
        text += "¤¤下划线¤¤，◎◎着重◎◎，x◥◥2◥◥＋y◢◢1◢◢，" + paragraph(3);
    }
    if (number % 10 == 0) text += "##图##\r\n见下图@@" + std::string(kGeneratedPicture) + "@@\r\n";
    text += "$$练习$$\r\n";
    for (int question = 0; question < 3; ++question) {
        text += "##题型##\r\n单选\r\n##题干##\r\n" + paragraph(3);
        text += "##答案##\r\nB\r\n##解析##\r\n" + paragraph(1);
    }
    return text;
}

}  // namespace quendra::testing
