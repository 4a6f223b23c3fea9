-- Captions (TARTALOM) and tooltips (MAGYARAZAT) of the query screen frame and
-- of the customer and employee screens. An upgrade refreshes the texts and
-- leaves the other columns as the plant set them.
-- The frame of the query screens: titles, command buttons, options, grid.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'FRISSIT', 'C', 'Frissít (F5)', 'A lekérdezés frissítése a szűrőfeltételekkel (F5)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'OPCIOK', 'C', 'Frissítés', 'A lekérdezés frissítésének módja', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'VALASZ', 'C', 'Automatikus', 'Bekapcsolva a szűrőfeltétel minden változása azonnal frissít; kikapcsolva a Frissít gomb villog, amíg nem frissít', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'PARDEL', 'C', 'Szűrők törlése', 'Minden szűrőfeltétel törlése', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'UJ', 'C', 'Új', 'Új tétel felvitele (Insert); a szűrőfeltételek előre kitöltik', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'JELLEMZOK', 'C', 'Jellemzők', 'A kijelölt sor adatainak megtekintése, módosítása (dupla kattintás, Ctrl+Enter)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'TOROL', 'C', 'Törlés', 'A kijelölt sor törlése (Delete)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'ANALIZAL', 'C', 'Analizálás', 'A lekérdezés sorai táblázatkezelőben', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'NEZETEK', 'C', 'Nézetek', 'A lekérdezés mentett nézetei közül választhat', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'PRINT', 'C', 'Nyomtatás', 'Lista nyomtatása a szűrőfeltételekkel', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'KILEP', 'C', 'Kilépés', 'A lekérdezés bezárása (Esc, Ctrl+X)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('LEKERDEZES', 'GRID', 'C', NULL, 'Dupla kattintás vagy Ctrl+Enter: a sor jellemzői; Insert: új tétel; Delete: törlés; F5: frissítés', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- Customer query and customer data screen. Mandatory fields are marked with *.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelLekerdez', 'FRM001', 'C', 'Ügyfelek', 'Az ügyfelek lekérdezése név, város és ügyféltípus szerint', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelLekerdez', 'NEV', 'C', 'Név', 'Szűrés névre: a név bármely része, kis- és nagybetű mindegy', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelLekerdez', 'VAROS', 'C', 'Város', 'Szűrés városra: a városnév bármely része, kis- és nagybetű mindegy', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelLekerdez', 'TIPUS', 'C', 'Típus', 'Szűrés ügyféltípusra', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'FRM001a', 'C', 'Ügyféladat', 'Egy ügyfél adatai', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'ALAPPART', 'C', 'Alapadatok', 'A partner alapadatai', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'UGYFELTIPUS', 'C', 'Ügyféltípus*', 'Az ügyfél típusa (kötelező)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'UGYFELNEV', 'C', 'Név*', 'Az ügyfél neve (kötelező)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'UGYFELVAROS', 'C', 'Irsz., város*', 'Irányítószám és város (kötelező)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'UGYFELCIM', 'C', 'Cím*', 'Utca, házszám (kötelező)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'CEGVEZ', 'C', 'Cégvezető', 'A cég vezetője, kapcsolattartója', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'TEL', 'C', 'Telefon, fax', 'Telefonszámok (balra) és faxszámok (jobbra)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'UGYFADO', 'C', 'Adószám', 'Az ügyfél adószáma', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'UGYFSZLA', 'C', 'Bankszámlaszám', 'Az ügyfél bankszámlaszáma', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmUgyfelAdat', 'MEGJ', 'C', 'Megjegyzés', 'Szabad szöveges megjegyzés', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- Employee query and employee data screen.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgLekerdez', 'FRM003', 'C', 'Dolgozók', 'A dolgozók lekérdezése név és beosztás szerint', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgLekerdez', 'DOLGNEV', 'C', 'Név', 'Szűrés névre: a név bármely része, kis- és nagybetű mindegy', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgLekerdez', 'BEOSZTASLEK', 'C', 'Beosztás', 'Szűrés beosztásra', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgAdat', 'FRM003a', 'C', 'Dolgozói adat', 'Egy dolgozó adatai', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgAdat', 'LOGNEV', 'C', 'Bejelentkező név*', 'A dolgozó adatbázis-felhasználója (kötelező)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgAdat', 'DOLGOZNEV', 'C', 'Név*', 'A dolgozó neve (kötelező)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgAdat', 'DOLGVAROS', 'C', 'Irsz., város', 'Irányítószám és város', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgAdat', 'DOLGCIM', 'C', 'Cím', 'Utca, házszám', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgAdat', 'DOLGTEL', 'C', 'Telefon', 'A dolgozó telefonszáma', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmDolgAdat', 'BEOSZTAS', 'C', 'Beosztás*', 'A dolgozó beosztása (kötelező)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
