-- The work program is numbered one workstation at a time: the server holds
-- this lock from before the numbering transaction reads the last position
-- until after it committed. The embedded engine's writing transaction is
-- exclusive by itself.
@sqlite
SELECT 1 AS ZAR;
@postgresql
SELECT 1 AS ZAR FROM (SELECT pg_advisory_lock(16, 0)) L;
@both
