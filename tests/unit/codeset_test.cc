// Which lead bytes the locale named by an environment gives.

#include "codeset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exact_buffers.h"

namespace {

constexpr byte_range shift_jis[] = {{0x81, 0x9f}, {0xe0, 0xfc}};
constexpr byte_range high_half[] = {{0x81, 0xfe}};
constexpr byte_range johab[] = {{0x84, 0xd3}, {0xd8, 0xde}, {0xe0, 0xf9}};

bool same(lead_bytes a, lead_bytes b)
{
	return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](byte_range x, byte_range y) {
		return x.first == y.first && x.last == y.last;
	});
}

TEST(codeset_lead_bytes, table)
{
	struct {
		std::vector<const char *> environment;
		lead_bytes want;
	} cases[] = {
		{{"LANG=ja_JP.SJIS"}, shift_jis},
		{{"LANG=ja_JP.Shift_JIS"}, shift_jis},
		{{"LANG=ja_JP.shift-jis"}, shift_jis},
		{{"LANG=ja_JP.CP932"}, shift_jis},
		{{"LANG=ja_JP.WINDOWS-31J"}, shift_jis},
		{{"LANG=zh_CN.GBK"}, high_half},
		{{"LANG=zh_CN.cp936"}, high_half},
		{{"LANG=zh_CN.GB18030"}, high_half},
		{{"LANG=zh_TW.Big5"}, high_half},
		{{"LANG=zh_HK.BIG5-HKSCS"}, high_half},
		{{"LANG=zh_TW.CP950"}, high_half},
		{{"LANG=ko_KR.CP949"}, high_half},
		{{"LANG=ko_KR.UHC"}, high_half},
		{{"LANG=ko_KR.JOHAB"}, johab},
		// glibc's other names of the same codesets, and Solaris's.
		{{"LANG=ja_JP.SHIFT_JISX0213"}, shift_jis},
		{{"LANG=ja_JP.MS_KANJI"}, shift_jis},
		{{"LANG=ja_JP.csShiftJIS"}, shift_jis},
		{{"LANG=ja_JP.MS932"}, shift_jis},
		{{"LANG=ja_JP.SJIS-OPEN"}, shift_jis},
		{{"LANG=ja_JP.SJIS-WIN"}, shift_jis},
		{{"LANG=ja_JP.csWindows31J"}, shift_jis},
		{{"LANG=ja_JP.PCK"}, shift_jis},
		{{"LANG=zh_CN.MS936"}, high_half},
		{{"LANG=zh_CN.WINDOWS-936"}, high_half},
		{{"LANG=zh_CN.GB13000"}, high_half},
		{{"LANG=zh_TW.BIG-FIVE"}, high_half},
		{{"LANG=zh_TW.BIGFIVE"}, high_half},
		{{"LANG=zh_TW.CN-BIG5"}, high_half},
		{{"LANG=zh_HK.BIG5HK"}, high_half},
		{{"LANG=ko_KR.MSCP949"}, high_half},
		{{"LANG=ko_KR.OSF100203B5"}, high_half},
		{{"LANG=ko_KR.CP1361"}, johab},
		{{"LANG=ko_KR.MSCP1361"}, johab},
		// Compared by letters and digits alone, as glibc compares them.
		{{"LANG=zh_HK.BIG5+HKSCS"}, high_half},
		{{"LANG=ko_KR.U:H:C"}, high_half},
		{{"LANG=ja_JP.Shift.JIS"}, shift_jis},
		{{"LANG=ja_JP.SJIS\xff"}, shift_jis},
		{{"LANG=ja_JP.[S J I S]"}, shift_jis},
		{{"LANG=ja_JP.`SJIS{"}, shift_jis},
		{{"LANG=ja_JP.SJIS9"}, {}},
		{{"LANG=ja_JP.SJISZ"}, {}},
		{{"LANG=ja_JP.sjisz"}, {}},
		// In lower case with no punctuation, as `locale -a` lists them.
		{{"LANG=ko_KR.johab"}, johab},
		{{"LANG=ja_JP.mskanji"}, shift_jis},
		// A modifier after '@' is not part of the codeset.
		{{"LANG=ja_JP.SJIS@euro"}, shift_jis},
		{{"LANG=zh_TW.UTF-8@x.big5"}, {}},
		{{"LANG=ja_JP@x.SJIS"}, {}},
		// Without a codeset, the one the C library gives the name: Big5 for
		// zh_TW, Big5-HKSCS for zh_HK, EUC for the others.
		{{"LANG=zh_TW"}, high_half},
		{{"LANG=zh_TW@euro"}, high_half},
		{{"LANG=zh_TW@x.y"}, high_half},
		{{"LANG=zh_HK"}, high_half},
		{{"LANG=zh_CN"}, {}},
		{{"LANG=zh_TWN"}, {}},
		{{"LANG=zh_tw"}, {}},
		{{"LANG=zh_TW.UTF-8"}, {}},
		// Codesets with no trail byte among the ASCII letters, and none.
		{{"LANG=ja_JP.UTF-8"}, {}},
		{{"LANG=ja_JP.eucJP"}, {}},
		{{"LANG=ko_KR.EUC-KR"}, {}},
		{{"LANG=de_DE.ISO-8859-1"}, {}},
		{{"LANG=C"}, {}},
		{{"LANG=POSIX"}, {}},
		{{"LANG=SJIS"}, {}},
		{{}, {}},
		{{"LANG=ja_JP.SJISX"}, {}},
		{{"LANG=ja_JP.SJ"}, {}},
		{{"LANG=x.SHIFT_JIS_SHIFT_JIS"}, {}},
		// A name is compared whole, however long.
		{{"LANG=ja_JP.SHIFT_JISX0213X"}, {}},
		{{"LANG=ja_JP.SHIFT_JISX021"}, {}},
		{{"LANG=ja_JP.PCKX"}, {}},
		// LC_ALL decides over LC_CTYPE, which decides over LANG, in any
		// order in the environment; an empty one is skipped.
		{{"LANG=C", "LC_CTYPE=ja_JP.SJIS"}, shift_jis},
		{{"LC_CTYPE=ja_JP.SJIS", "LANG=zh_CN.GBK"}, shift_jis},
		{{"LANG=ja_JP.SJIS", "LC_CTYPE=C.UTF-8"}, {}},
		{{"LC_CTYPE=ja_JP.SJIS", "LC_ALL=ko_KR.JOHAB"}, johab},
		{{"LC_ALL=", "LC_CTYPE=ja_JP.SJIS"}, shift_jis},
		{{"LC_ALL=", "LC_CTYPE=", "LANG=zh_CN.GBK"}, high_half},
		// Of a name set twice, the first entry counts, empty or not.
		{{"LANG=", "LANG=ja_JP.SJIS"}, {}},
		{{"LANG=ja_JP.SJIS", "LANG=C"}, shift_jis},
		{{"LC_CTYPE=ja_JP.SJIS", "LC_CTYPE=C"}, shift_jis},
		{{"LC_ALL=", "LC_ALL=ko_KR.JOHAB", "LANG=zh_CN.GBK"}, high_half},
		{{"LC_CTYPE=ja_JP.SJIS", "LC_CTYPE=C", "LANG=C", "LC_ALL=zh_CN.GBK"}, high_half},
		// Only the whole name counts, and other categories not at all.
		{{"LC_ALLX=ja_JP.SJIS", "LC_MESSAGES=ja_JP.SJIS", "XLANG=ja_JP.SJIS"}, {}},
		{{"LANGUAGE=ja_JP.SJIS", "LC_CTYPE", "LC_C=ja_JP.SJIS", "L=ja_JP.SJIS", "L", ""},
		 {}},
		{{"LANG", "LANG=ja_JP.SJIS"}, shift_jis},
	};
	for (const auto &c : cases) {
		std::string shown;
		for (const char *e : c.environment)
			shown += std::string(e) + " ";
		exact_buffers heap;
		EXPECT_TRUE(same(codeset_lead_bytes(heap.environment(c.environment)), c.want))
			<< shown;
	}
}

// A start code with no environment to give passes none.
TEST(codeset_lead_bytes, no_environment)
{
	EXPECT_TRUE(codeset_lead_bytes(nullptr).empty());
}

} // namespace
