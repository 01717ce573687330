"""scripts/bench_check.py: a benchmark that stopped with an error, ran nothing or wrote no report
fails the smoke; one with its figures passes."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "bench_check.py")


def check(report):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "report.json")
        if report is not None:
            with open(path, "w", encoding="utf-8") as f:
                f.write(report if isinstance(report, str) else json.dumps(report))
        done = subprocess.run([sys.executable, CHECK, "reply_merge_bench", path], capture_output=True, text=True)
        return done.returncode, done.stderr


class BenchCheck(unittest.TestCase):
    def test_figures_pass(self):
        self.assertEqual(check({"benchmarks": [{"name": "BM_ReplyMerge", "ratio": 1.3}]}), (0, ""))

    def test_faults_fail_with_their_reason(self):
        error = {"name": "BM_ReplyMerge", "error_occurred": True,
                 "error_message": "playerInfo.guideStep: expected a whole number from 0 to 15, got 99"}
        cases = [
            ({"benchmarks": [{"name": "BM_A", "ratio": 1.0}, error]}, "BM_ReplyMerge: playerInfo.guideStep"),
            ({"benchmarks": []}, "no figure"),
            ({"context": {}}, "no figure"),
            ("{not json", "no report"),
            (None, "no report"),
        ]
        for report, reason in cases:
            with self.subTest(reason=reason):
                code, message = check(report)
                self.assertEqual(code, 1)
                self.assertIn(reason, message)


if __name__ == "__main__":
    unittest.main()
