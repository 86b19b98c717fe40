"""Tests of the mojom parser, resolver and packer."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cpp_generator  # noqa: E402
import mojom_model  # noqa: E402
import mojom_parser  # noqa: E402


def load(text, extra_files=None):
    root = tempfile.mkdtemp()
    files = dict(extra_files or {})
    files["test/x.mojom"] = text
    for path, body in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(body)
    return mojom_model.Loader([root]).load("test/x.mojom")


def layout(struct):
    return [(s.field.name, s.part, s.offset, s.bit) for s in struct.slots]


class PackingTest(unittest.TestCase):
    def test_bools_share_a_byte_and_fields_fill_holes(self):
        m = load("""module t;
            struct S { string host; int32 total; bool a; bool b; string icon; };""")
        s = m.structs[0]
        self.assertEqual(s.wire_size, 32)
        self.assertEqual(layout(s), [("host", "field", 0, 0), ("total", "field", 8, 0),
                                     ("a", "field", 12, 0), ("b", "field", 12, 1),
                                     ("icon", "field", 16, 0)])

    def test_small_fields_go_back_into_earlier_holes(self):
        m = load("module t; struct S { int8 a; int64 b; int16 c; int32 d; };")
        s = m.structs[0]
        self.assertEqual(layout(s), [("a", "field", 0, 0), ("c", "field", 2, 0),
                                     ("d", "field", 4, 0), ("b", "field", 8, 0)])
        self.assertEqual(s.wire_size, 24)

    def test_nullable_scalars_take_a_flag_and_a_value(self):
        m = load("module t; struct S { int32? a; bool? b; };")
        s = m.structs[0]
        self.assertEqual(layout(s), [("a", "flag", 0, 0), ("b", "flag", 0, 1),
                                     ("b", "value", 0, 2), ("a", "value", 4, 0)])

    def test_unions_and_endpoints_have_their_slot_sizes(self):
        m = load("""module t;
            interface I {};
            union U { int32 a; };
            struct S { U u; pending_remote<I> r; pending_receiver<I> q; };""")
        s = m.structs[0]
        self.assertEqual(layout(s), [("u", "field", 0, 0), ("r", "field", 16, 0),
                                     ("q", "field", 24, 0)])
        self.assertEqual(s.wire_size, 40)

    def test_empty_struct_is_its_header(self):
        self.assertEqual(load("module t; struct S {};").structs[0].wire_size, 8)


class ResolutionTest(unittest.TestCase):
    def test_enum_values_and_references(self):
        m = load("""module t;
            [Extensible] enum E { [Default] kUnknown = -1, kA = 0x10, kB, kC = kA };""")
        self.assertEqual([v for _, v, _ in m.enums[0].values], [-1, 16, 17, 16])
        self.assertEqual(m.enums[0].default_value(), "kUnknown")

    def test_imports_and_nested_names(self):
        m = load("""module t;
            import "other/y.mojom";
            struct S { other.mojom.P p; other.mojom.Q.Kind k = other.mojom.Q.Kind.kTwo; };""",
                 {"other/y.mojom": """module other.mojom;
            struct P { int32 x; };
            struct Q { enum Kind { kOne, kTwo }; Kind kind; };"""})
        s = m.structs[0]
        self.assertEqual(s.fields[0].kind.ref.full_name, "other.mojom.P")
        self.assertEqual(s.fields[1].default, ("enum", "::other::mojom::Q_Kind::kTwo"))

    def test_files_of_one_module_see_each_other_unqualified(self):
        m = load("""module t.mojom;
            import "test/types.mojom";
            struct S { Point p; Color c; };""",
                 {"test/types.mojom": "module t.mojom; struct Point { int32 x; }; enum Color { kRed };"})
        s = m.structs[0]
        self.assertEqual([f.kind.ref.name for f in s.fields], ["Point", "Color"])

    def test_methods_take_ordinals_in_order(self):
        m = load("""module t;
            interface I { A(); [Sync] B(int32 x) => (bool ok); C@5(); };""")
        i = m.interfaces[0]
        self.assertEqual([(x.name, x.ordinal, x.sync) for x in i.methods],
                         [("A", 0, False), ("B", 1, True), ("C", 5, False)])
        self.assertEqual(i.methods[1].response.wire_size, 16)

    def test_generated_code_names_the_interface(self):
        m = load("module a.mojom; interface I { Ping(string s) => (string s); };")
        out = cpp_generator.generate(m)
        files = dict(out.files())
        header = files["test/x.mojom-i.h"]
        self.assertIn('static constexpr char Name_[] = "a.mojom.I";', header)
        self.assertIn("using PingCallback = base::OnceCallback<void(const std::string&)>;",
                      header)
        self.assertIn("IRequestValidator::Accept", files["test/x.mojom-i.cc"])
        self.assertNotIn("IRequestValidator::Accept", out.source)
        # The module header gathers the others, so that its includers keep
        # seeing everything.
        for part in ("test/x.mojom-forward.h", "test/x.mojom-records.h", "test/x.mojom-i.h"):
            self.assertIn(f'#include "{part}"', out.header)

    def test_interface_headers_name_records_without_defining_them(self):
        m = load("""module t;
            struct Account { string address; array<Token> tokens; };
            struct Token { string symbol; };
            enum Coin { kEth, kSol };
            interface Keyring { GetAccounts(Coin coin) => (array<Account> accounts); };""")
        files = dict(cpp_generator.generate(m).files())
        forward = files["test/x.mojom-forward.h"]
        self.assertIn("class Account;", forward)
        self.assertIn("using AccountPtr = ::mojo::StructPtr<Account>;", forward)
        self.assertIn("enum class Coin : int32_t {", forward)
        self.assertNotIn("serialization.h", forward)
        keyring = files["test/x.mojom-keyring.h"]
        self.assertIn('#include "test/x.mojom-forward.h"', keyring)
        self.assertIn("std::vector<::t::AccountPtr>", keyring)
        for heavy in ("x.mojom-records.h", "serialization.h", "interface_endpoint_client.h",
                      "class Account {"):
            self.assertNotIn(heavy, keyring)
        records = files["test/x.mojom-records.h"]
        self.assertIn("class Account {", records)
        self.assertNotIn("class Keyring ", records)
        params = files["test/x.mojom-keyring-params.h"]
        self.assertIn('#include "test/x.mojom-keyring.h"', params)
        self.assertIn('#include "test/x.mojom-records.h"', params)

    def test_many_methods_spread_over_units_and_each_is_defined_once(self):
        n = 3 * cpp_generator.METHODS_UNIT_WEIGHT // (cpp_generator.METHOD_WEIGHT + 2)
        methods = " ".join(f"M{k}(string a) => (bool ok);" for k in range(n))
        m = load(f"module t; interface Big {{ {methods} }};")
        groups = cpp_generator.method_groups(m.interfaces[0])
        self.assertGreaterEqual(len(groups), 3)
        self.assertEqual([meth for g in groups for meth in g], m.interfaces[0].methods)
        units = [p for p in cpp_generator.unit_files(m) if p.endswith(".cc")]
        self.assertEqual(units, ["test/x.mojom-big.cc"] +
                         [f"test/x.mojom-big-methods{k}.cc" for k in range(1, len(groups))])
        files = dict(cpp_generator.generate(m).files())
        for k in range(n):
            proxy = [u for u in units if f"void BigProxy::M{k}(" in files[u]]
            reader = [u for u in units if f"::t::internal::Big_M{k}_Dispatch(Big* sink" in files[u]
                      and "{" in files[u].split(f"Big_M{k}_Dispatch(Big* sink")[1].split("\n")[0]]
            codec = [u for u in units if f"StructCodec<::t::internal::Big_M{k}_Params>::Write("
                     in files[u]]
            self.assertEqual((len(proxy), len(reader), len(codec)), (1, 1, 1), f"M{k}")
            self.assertEqual(proxy, codec)
        # One stub dispatches to every group.
        self.assertEqual(sum("bool BigStub::AcceptWithResponder(" in files[u] for u in units), 1)

    def test_each_interface_has_its_own_unit_and_wire_records(self):
        m = load("""module t; struct Shared { int32 a; };
            interface KeyringService { Lock(); Unlock(string p) => (bool ok); };
            interface URLLoader { Start(Shared s); };
            interface ZelkoWalletP3A { Report(); };""")
        out = cpp_generator.generate(m)
        expected = ["test/x.mojom-forward.h", "test/x.mojom-records.h",
                    "test/x.mojom-keyring_service.h", "test/x.mojom-keyring_service-params.h",
                    "test/x.mojom-keyring_service.cc",
                    "test/x.mojom-url_loader.h", "test/x.mojom-url_loader-params.h",
                    "test/x.mojom-url_loader.cc",
                    "test/x.mojom-zelko_wallet_p3a.h", "test/x.mojom-zelko_wallet_p3a-params.h",
                    "test/x.mojom-zelko_wallet_p3a.cc"]
        self.assertEqual(cpp_generator.unit_files(m), expected)
        self.assertEqual([p for p, _ in out.files()],
                         ["test/x.mojom.h", "test/x.mojom.cc"] + expected)
        files = dict(out.files())
        # The module header declares no interface's wire records; each
        # interface's params header declares only its own.
        self.assertNotIn("KeyringService_Unlock_Params", out.header)
        keyring_params = files["test/x.mojom-keyring_service-params.h"]
        self.assertIn("class KeyringService_Unlock_ResponseParams", keyring_params)
        self.assertNotIn("URLLoader_Start_Params", keyring_params)
        self.assertIn('#include "test/x.mojom-records.h"', files["test/x.mojom-url_loader-params.h"])
        loader_unit = files["test/x.mojom-url_loader.cc"]
        self.assertIn('#include "test/x.mojom-url_loader-params.h"', loader_unit)
        # Module records are coded once, in the module's own source.
        self.assertIn("StructCodec<::t::Shared>::Write", out.source)
        self.assertNotIn("StructCodec<::t::Shared>::Write", loader_unit)

    def test_many_structs_are_spread_over_units_and_each_is_defined_once(self):
        n = 2 * cpp_generator.STRUCTS_PER_UNIT + 1
        body = " ".join(f"struct S{k} {{ int32 a; }};" for k in range(n))
        m = load("module t; enum E { kA }; union U { int32 a; }; " + body)
        out = cpp_generator.generate(m)
        self.assertEqual(cpp_generator.unit_files(m),
                         ["test/x.mojom-forward.h", "test/x.mojom-records.h",
                          "test/x.mojom-records1.cc", "test/x.mojom-records2.cc"])
        sources = [text for path, text in out.files() if path.endswith(".cc")]
        for k in range(n):
            defined = [src for src in sources if f"StructCodec<::t::S{k}>::Write(" in src]
            self.assertEqual(len(defined), 1, f"S{k}")
        # Enums and unions stay in the module's own unit.
        self.assertIn("UnionCodec<::t::U>", out.source)
        self.assertTrue(all("UnionCodec<::t::U>" not in src for src in sources[1:]))
        self.assertTrue(all("operator<<(std::ostream& os, E value)" not in src
                            for src in sources[1:]))


class NamingTest(unittest.TestCase):
    def test_cpp_keywords_get_an_underscore(self):
        m = load("module t; enum E { delete, kOk }; struct S { int32 class; E e = delete; };")
        self.assertEqual([n for n, _, _ in m.enums[0].values], ["delete_", "kOk"])
        self.assertEqual(m.structs[0].fields[0].name, "class_")
        self.assertEqual(m.structs[0].fields[1].default, ("enum", "::t::E::delete_"))


class ErrorTest(unittest.TestCase):
    def assertFails(self, text, fragment):
        with self.assertRaises((mojom_model.ModelError, mojom_parser.ParseError)) as caught:
            load(text)
        self.assertIn(fragment, str(caught.exception))

    def test_stated_body_size_must_match(self):
        self.assertFails("module t; [BodySize=24] struct S { int32 a; };", "packs to 16 bytes")

    def test_stated_parameter_sizes_must_match(self):
        m = load("""module t; interface I {
            [RequestBodySize=24, ResponseBodySize=16] A(string a, int32 b) => (bool ok); };""")
        method = m.interfaces[0].methods[0]
        self.assertEqual((method.params.wire_size, method.response.wire_size), (24, 16))
        self.assertIn("must be 24 bytes", dict(cpp_generator.generate(m).files())["test/x.mojom-i.cc"])
        self.assertFails("module t; interface I { [RequestBodySize=16] A(string a, int32 b); };",
                         "packs to 24 bytes")
        self.assertFails("module t; interface I { [ResponseBodySize=8] A() => (bool ok); };",
                         "packs to 16 bytes")

    def test_bad_definitions_are_reported_with_their_line(self):
        cases = [
            ("module t; struct S { Missing m; };", "unknown name Missing"),
            ("module t; struct S { int32 a@0; int32 b@0; };", "used twice"),
            ("module t; struct S { int32 a@1; };", "without gaps"),
            ("module t; [Extensible] union U { int32 a; };", "[Default]"),
            ("module t; interface I { [Sync] A(); };", "need a reply"),
            ("module t; struct S { int8 a = 300; };", "does not fit"),
            ("module t; struct S { map<S, int32> m; };", "map keys"),
            ("module t; struct S { int32 a }", "expected ';'"),
            ("struct S {};", "missing module"),
            ("module t; interface I { A(int32 mojo_x); };", "reserved"),
        ]
        for text, fragment in cases:
            with self.subTest(text=text):
                self.assertFails(text, fragment)


if __name__ == "__main__":
    unittest.main()
