-- Saved views of the customer query (frm001) and the employee query (frm003).
-- In every view column 1 holds the row's key and column 2 the name, which the
-- screens' properties and delete actions rely on. An upgrade refreshes the
-- views and keeps any the plant added.
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm001', '1', 'Ügyfelek részletesen', 'viw_UgyfelLista', '|<Azon.|<Név|<Típus|^Irsz.|<Város|<Cím|<Telefon|<Fax|<Cégvezető|<Adószám|<Bankszámlaszám|<Megjegyzés', '700,4200,1700,700,1700,2900,2400,1900,2400,1600,3300,3000', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm001', '2', 'Ügyfelek röviden', 'viw_UgyfelRovid', '|<Azon.|<Név|<Város|<Telefon', '700,4600,1900,2600', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm003', '1', 'Dolgozók részletesen', 'viw_DolgozoLista', '|<Azon.|<Név|<Beosztás|<Bejelentkező név|^Irsz.|<Város|<Cím|<Telefon|<Megjegyzés', '700,2800,1600,1900,700,1700,3000,2000,3000', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm003', '2', 'Dolgozók röviden', 'viw_DolgozoRovid', '|<Azon.|<Név|<Beosztás|<Telefon', '700,3200,1800,2200', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
