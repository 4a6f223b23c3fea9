-- The reports each query screen offers in its report chooser (report group =
-- the screen's id), with the name the chooser shows and the order it lists them in.
-- An upgrade refreshes names and order and leaves reports the plant added alone.
-- Customer query.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm001', 'Rep001', 'Ügyfelek listája', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Employee query.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm003', 'Rep003', 'Dolgozók listája', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Material stock query.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm002', 'Rep004', 'Alapanyagkészlet RAL szám szerint', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Product query.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm004', 'Rep005', 'Terméklapok termékelemekkel', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Production ticket query, privileged users; the invoicing dialog prints
-- Rep009 under the same group (Frm005) without the chooser.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm005', 'Rep007', 'Termékjegyek ügyfelenként', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm005', 'Rep010', 'Munkalap (napi munkaprogram)', 2)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm005', 'Rep009', 'Számlázandó tételek ügyfelenként', 3)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Wage query.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm006', 'Rep008', 'Dolgozói bérek havonta', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Daily work program, privileged users.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm016', 'Rep007', 'Termékjegyek ügyfelenként', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm016', 'Rep010', 'Munkalap (napi munkaprogram)', 2)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Production ticket query and daily work program, everybody else.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('Frm000', 'Rep007', 'Termékjegyek ügyfelenként', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('Frm000', 'Rep010', 'Munkalap (napi munkaprogram)', 2)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
-- Paint consumption analysis.
INSERT INTO LISTA (CSOP, LISTAKOD, NEV, SORREND) VALUES ('frm020', 'Rep020', 'Festékfelhasználás havonta és színenként', 1)
ON CONFLICT (CSOP, LISTAKOD) DO UPDATE SET NEV = excluded.NEV, SORREND = excluded.SORREND;
