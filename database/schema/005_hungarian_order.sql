-- Hungarian order of names, for ORDER BY ... COLLATE hu. The server takes the
-- rules from ICU; the embedded engine's connections register a collation of
-- the same name with the same rules when they open.
@postgresql
CREATE COLLATION IF NOT EXISTS hu (provider = icu, locale = 'hu-HU');
@both
-- A login name belongs to one employee at most, whatever its letter case:
-- the name printed on the reports is looked up by it. Employees without a
-- login are not limited. The index also stops two workstations that save the
-- same login at the same moment.
CREATE UNIQUE INDEX IF NOT EXISTS UX_DOLGOZO_LOGNEV ON DOLGOZO (UPPER(LOGNEV)) WHERE LOGNEV IS NOT NULL AND LOGNEV <> '';
